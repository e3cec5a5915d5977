# Starts (ACTION start) or stops (ACTION stop) the one Wine server that
# every test of a run shares. A server started by a test's own wine process
# would keep that test's output pipe open, and CTest would wait on it for as
# long as the server lives; this one and its first wine process see
# /dev/null on every standard handle. The first process also creates the
# prefix, which takes seconds that no test should pay.
set(ENV{WINEPREFIX} ${WINEPREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
set(quiet INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)

if(ACTION STREQUAL "start")
  # Fails harmlessly when a server for this prefix already runs.
  execute_process(COMMAND ${WINESERVER} -p ${quiet})
  execute_process(COMMAND ${WINE} cmd /c exit ${quiet} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "wine could not start in ${WINEPREFIX}: ${result}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k ${quiet})
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
