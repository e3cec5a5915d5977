# Builds a parent project that adds the kit with add_subdirectory and sets
# no build type: the build type stays the parent's (none), and the
# parent's install leaves the kit out unless LIGHTING_INSTALL asks for it.
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/build)
lighting_run_checked("parent configure" COMMAND ${CMAKE_COMMAND} -S ${PARENT_SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DKIT_SOURCE_DIR=${KIT_SOURCE_DIR})
file(READ ${build}/build_type.txt seen)
load_cache(${build} READ_WITH_PREFIX cached_ CMAKE_BUILD_TYPE)
if(NOT "${seen}" STREQUAL "" OR NOT "${cached_CMAKE_BUILD_TYPE}" STREQUAL "")
  message(FATAL_ERROR "the parent set no build type, but has '${seen}' (cache: '${cached_CMAKE_BUILD_TYPE}')")
endif()
lighting_run_checked("parent build" COMMAND ${CMAKE_COMMAND} --build ${build} --parallel ${JOBS})
lighting_run_checked("parent host" COMMAND ${build}/parent_host)

# The kit's files in an install prefix: its libraries, headers and packages.
function(kit_files_in prefix out)
  file(GLOB_RECURSE found RELATIVE ${prefix} ${prefix}/*OrvoVask* ${prefix}/*Tarvex* ${prefix}/*LightingBoundary*
       ${prefix}/*LightingKit* ${prefix}/*lightingkit*)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

lighting_run_checked("parent install" COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/default)
if(NOT EXISTS ${WORK_DIR}/default/bin/parent_host)
  message(FATAL_ERROR "the parent's install did not install the parent's host")
endif()
kit_files_in(${WORK_DIR}/default found)
if(found)
  message(FATAL_ERROR "the parent's install installed the kit by default: ${found}")
endif()

lighting_run_checked("parent configure with LIGHTING_INSTALL" COMMAND ${CMAKE_COMMAND} -DLIGHTING_INSTALL=ON ${build})
lighting_run_checked("parent build with LIGHTING_INSTALL" COMMAND ${CMAKE_COMMAND} --build ${build} --parallel ${JOBS})
lighting_run_checked("parent install with LIGHTING_INSTALL"
  COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/with_kit)
kit_files_in(${WORK_DIR}/with_kit found)
foreach(expected include/OrvoVask.h include/TarvexVask.h include/TarvexLayers.h LightingKitConfig.cmake
                 lightingkit.pc libOrvoVask libTarvexVask libTarvexLayers)
  if(NOT found MATCHES "(^|;|/)${expected}")
    message(FATAL_ERROR "with LIGHTING_INSTALL=ON the parent's install has no ${expected}: ${found}")
  endif()
endforeach()
