# Writes OUTPUT, the module-definition file of the DLL named LIBRARY, from
# the one the linker wrote (INPUT): a LIBRARY line naming the DLL, then
# EXPORTS, one name a line, with its ordinal where ORDINALS is set and DATA
# where the export is data. The linker's own file gives no DLL name unless
# its input had one, and then adds an image base that not every tool reads.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file> -DLIBRARY=<name>.dll [-DORDINALS=ON] -P ModuleDefinition.cmake
file(STRINGS ${INPUT} lines)
set(in_exports FALSE)
set(exports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^EXPORTS[ \t]*$")
    set(in_exports TRUE)
  elseif(in_exports AND line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*) @([0-9]+)( DATA)?[ \t]*$")
    string(APPEND exports "    ${CMAKE_MATCH_1}")
    if(ORDINALS)
      string(APPEND exports " @${CMAKE_MATCH_2}")
    endif()
    string(APPEND exports "${CMAKE_MATCH_3}\n")
  elseif(in_exports OR NOT line MATCHES "^LIBRARY ")
    # Anything else (a forwarder, NONAME, a section) would need a decision
    # of its own, not a silent drop.
    message(FATAL_ERROR "${INPUT}: unexpected line '${line}'")
  endif()
endforeach()
if(exports STREQUAL "")
  message(FATAL_ERROR "${INPUT} lists no exports")
endif()

set(content "LIBRARY \"${LIBRARY}\"\nEXPORTS\n${exports}")
# Rewritten only when it changes, so that an unchanged relink leaves it be.
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
