# Fails unless the DLL's export table holds exactly the names in EXPECTED
# (one a line), every one by name. ORDINALS, name=number pairs split by
# commas, also fixes the ordinals of those names.
include(${CMAKE_CURRENT_LIST_DIR}/../abi/export_names.cmake)
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
if(NOT dump MATCHES "Ordinal Base[ \t]+([0-9]+)")
  message(FATAL_ERROR "${LIBRARY} has no export table")
endif()
set(base ${CMAKE_MATCH_1})
string(REGEX MATCH "Export Address Table[ \t]+([0-9a-fA-F]+)" _ "${dump}")
math(EXPR slots "0x${CMAKE_MATCH_1}")

# "[Ordinal/Name Pointer] Table" lists "[ordinal - base] name".
string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" names_part "${dump}")
string(REGEX REPLACE "\n[ \t]*\n.*" "" names_part "${names_part}")
string(REGEX MATCHALL "[^\n]+" lines "${names_part}")
set(actual)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[ \t]*\\[ *([0-9]+)\\] ([^ \t]+)$")
    message(FATAL_ERROR "unreadable export line of ${LIBRARY}: ${line}")
  endif()
  list(APPEND actual ${CMAKE_MATCH_2})
  math(EXPR ordinal_of_${CMAKE_MATCH_2} "${CMAKE_MATCH_1} + ${base}")
endforeach()

lighting_require_export_names(${LIBRARY} "${actual}" ${EXPECTED})
list(LENGTH actual named)
if(NOT slots EQUAL named)
  message(FATAL_ERROR "${LIBRARY} has ${slots} export slots for ${named} names")
endif()
lighting_require_ordinals(${LIBRARY} "${ORDINALS}")
