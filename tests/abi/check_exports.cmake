# Fails unless the library's dynamic symbol table defines exactly the
# expected names, one per line in EXPECTED.
include(${CMAKE_CURRENT_LIST_DIR}/export_names.cmake)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(actual)
foreach(line IN LISTS lines)
  # "address type name"; versioning symbols of the toolchain are not ours.
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  if(NOT line MATCHES " A ")
    list(APPEND actual ${name})
  endif()
endforeach()
lighting_require_export_names(${LIBRARY} "${actual}" ${EXPECTED})
