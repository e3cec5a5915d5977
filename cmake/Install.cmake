# Installs the kit's shared libraries, their headers, a CMake package
# (find_package(LightingKit [COMPONENTS <library>...]) with LightingKit::
# targets) and a pkg-config file; on Windows also the import libraries and
# the module-definition files.
include(CMakePackageConfigHelpers)

install(TARGETS ${LIGHTING_KIT_LIBRARIES}
  EXPORT LightingKitTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(MINGW)
  foreach(lib ${LIGHTING_KIT_LIBRARIES})
    install(FILES ${PROJECT_BINARY_DIR}/def/${lib}.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endforeach()
endif()

set(LIGHTING_KIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/LightingKit)
install(EXPORT LightingKitTargets
  NAMESPACE LightingKit::
  DESTINATION ${LIGHTING_KIT_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/LightingKitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/LightingKitConfig.cmake
  INSTALL_DESTINATION ${LIGHTING_KIT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/LightingKitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/LightingKitConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/LightingKitConfigVersion.cmake
  DESTINATION ${LIGHTING_KIT_CMAKE_DIR})

list(TRANSFORM LIGHTING_KIT_LIBRARIES PREPEND "-l" OUTPUT_VARIABLE LIGHTING_KIT_PC_LIBS)
list(JOIN LIGHTING_KIT_PC_LIBS " " LIGHTING_KIT_PC_LIBS)
file(RELATIVE_PATH LIGHTING_KIT_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" LIGHTING_KIT_PC_TO_PREFIX "${LIGHTING_KIT_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/lightingkit.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/lightingkit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lightingkit.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
