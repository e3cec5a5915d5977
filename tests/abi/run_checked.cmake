# lighting_run_checked(<what> COMMAND <command>... [WORKING_DIRECTORY <dir>])
# runs the command and fails, naming <what> and showing the command's
# output, unless it exits with 0.
function(lighting_run_checked what)
  execute_process(${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message("${output}")
    message(FATAL_ERROR "${what} failed (${result})")
  endif()
endfunction()
