# One shared library of the kit, from every .cpp of the calling folder:
# an object library <name, lower case>_objects (also linked straight into
# the internal tests) and the shared library <name> made of it, which
# exports only its <name>* functions and installs its public header with
# the shared records.
#
#   lighting_add_kit_library(<name> DEFINE <building macro>
#                            [LINK <libraries>...] [DEF_FILE <file>])
#
# DEF_FILE is a module-definition file, used on Windows only.
function(lighting_add_kit_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEFINE;DEF_FILE" "LINK")
  string(TOLOWER ${name} lower)
  set(objects ${lower}_objects)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${objects} OBJECT ${sources})
  target_compile_definitions(${objects} PUBLIC ${arg_DEFINE})
  target_include_directories(${objects} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_link_libraries(${objects} PUBLIC ${arg_LINK})

  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${objects} ${arg_LINK})
  if(WIN32 AND arg_DEF_FILE)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${arg_DEF_FILE})
  endif()
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    PUBLIC_HEADER "${PROJECT_SOURCE_DIR}/include/${name}.h;${PROJECT_SOURCE_DIR}/include/LightingBoundary.h")
  add_library(LightingKit::${name} ALIAS ${name})
  lighting_export_only(${name} ${name})
endfunction()
