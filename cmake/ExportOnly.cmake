# Hidden visibility keeps our own symbols in, but the standard library's
# headers mark their templates visible. A version script makes sure a
# shared library exports exactly the names with its prefix.
function(lighting_export_only target prefix)
  if(WIN32 OR APPLE)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  # Written only when its content changes: the library depends on it, and
  # a rewrite at every configure would relink everything.
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global: ${prefix}*;\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
