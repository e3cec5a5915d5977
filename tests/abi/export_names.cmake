# Fails unless the names a library exports are exactly those listed, one a
# line, in the file expected_file; the order of neither matters.
function(lighting_require_export_names library actual expected_file)
  list(SORT actual)
  file(STRINGS ${expected_file} expected)
  list(SORT expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "exports of ${library}\n  expected: ${expected}\n  actual:   ${actual}")
  endif()
endfunction()
