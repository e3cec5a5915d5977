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
# DEF_FILE is a module-definition file, used on Windows only; the ordinals
# it fixes are also those of the installed one.

set(LIGHTING_MODULE_DEFINITION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ModuleDefinition.cmake)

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
    # library, from which a host makes its own (lib /def:, llvm-dlltool,
    # dlltool). The linker lists them; def/<name>.def is that list in the
    # form each of those tools reads.
    set(def_dir ${PROJECT_BINARY_DIR}/def)
    file(MAKE_DIRECTORY ${def_dir}/linker)
    target_link_options(${name} PRIVATE "LINKER:--output-def,${def_dir}/linker/${name}.def")
    if(arg_DEF_FILE)
      set(ordinals ON)
    else()
      set(ordinals OFF)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DINPUT=${def_dir}/linker/${name}.def -DOUTPUT=${def_dir}/${name}.def
              -DLIBRARY=$<TARGET_FILE_NAME:${name}> -DORDINALS=${ordinals}
              -P ${LIGHTING_MODULE_DEFINITION_SCRIPT}
      VERBATIM)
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
