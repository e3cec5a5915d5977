# One shared library of the kit, from the listed sources of the calling
# folder: an object library <name, lower case>_objects (also linked
# straight into the internal tests) and the shared library <name> made of
# it, which exports only its <name>* functions and installs its public
# header with the shared records.
#
#   lighting_add_kit_library(<name> DEFINE <building macro>
#                            [LINK <libraries>...] [DEF_FILE <file>]
#                            SOURCES <files>...)
#
# DEF_FILE is a module-definition file, used on Windows only.

# The effects fix the order of their double operations; a fused
# multiply-add would change frames in the last bit. A usage requirement of
# the targets that compute colours, not a flag of the whole tree.
function(lighting_exact_floating_point target scope)
  if(NOT MSVC)
    target_compile_options(${target} ${scope} -ffp-contract=off)
  endif()
endfunction()

function(lighting_add_kit_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEFINE;DEF_FILE" "LINK;SOURCES")
  string(TOLOWER ${name} lower)
  set(objects ${lower}_objects)

  add_library(${objects} OBJECT ${arg_SOURCES})
  target_compile_definitions(${objects} PUBLIC ${arg_DEFINE})
  lighting_exact_floating_point(${objects} PUBLIC)
  target_include_directories(${objects} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${LIGHTING_GENERATED_INCLUDE_DIR}>)
  target_link_libraries(${objects} PUBLIC ${arg_LINK})

  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${objects} ${arg_LINK})
  lighting_exact_floating_point(${name} PRIVATE)
  if(WIN32 AND arg_DEF_FILE)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${arg_DEF_FILE})
  endif()
  if(MINGW)
    # The exports as a module-definition file, installed beside the import
    # library, from which an MSVC host makes its own with lib /def:.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/def)
    target_link_options(${name} PRIVATE "LINKER:--output-def,${PROJECT_BINARY_DIR}/def/${name}.def")
  endif()
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${LIGHTING_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    PUBLIC_HEADER "${PROJECT_SOURCE_DIR}/include/${name}.h;${PROJECT_SOURCE_DIR}/include/LightingBoundary.h;${LIGHTING_VERSION_HEADER}")
  add_library(LightingKit::${name} ALIAS ${name})
  lighting_export_only(${name} ${name})
endfunction()
