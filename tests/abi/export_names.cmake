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

# Fails unless, for each name=number pair of ordinals (pairs split by
# commas), the variable ordinal_of_<name> holds the number.
macro(lighting_require_ordinals library ordinals)
  string(REPLACE "," ";" _pairs "${ordinals}")
  foreach(_pair IN LISTS _pairs)
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _name)
    list(GET _pair 1 _ordinal)
    if(NOT "${ordinal_of_${_name}}" STREQUAL _ordinal)
      message(FATAL_ERROR "${_name} has ordinal '${ordinal_of_${_name}}' in ${library}, expected ${_ordinal}")
    endif()
  endforeach()
endmacro()
