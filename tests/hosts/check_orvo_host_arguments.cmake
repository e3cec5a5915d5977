# Runs the example host with the argument lists below and checks its exit
# status and what it prints.
#   cmake -DHOST=<orvo_host> -P check_orvo_host_arguments.cmake
#
#   check(STATUS <exit status> OUT <regex> ERR <regex> ARGS <argument>...)
#
# Output here is never a terminal, so no case may print an escape.
string(ASCII 27 escape)
function(check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS;OUT;ERR" "ARGS")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NO_COLOR ${HOST} ${arg_ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL arg_STATUS)
    message(SEND_ERROR "orvo_host ${arg_ARGS}: exit ${status}, expected ${arg_STATUS}\n${err}")
  endif()
  if(NOT out MATCHES "${arg_OUT}")
    string(SUBSTRING "${out}" 0 300 head)
    message(SEND_ERROR "orvo_host ${arg_ARGS}: standard output does not match '${arg_OUT}':\n${head}")
  endif()
  if(NOT err MATCHES "${arg_ERR}")
    message(SEND_ERROR "orvo_host ${arg_ARGS}: standard error does not match '${arg_ERR}':\n${err}")
  endif()
  if(out MATCHES "${escape}")
    message(SEND_ERROR "orvo_host ${arg_ARGS}: escape sequences in output that is not a terminal")
  endif()
endfunction()

# Help and the list of effects: exit 0, on standard output.
check(STATUS 0 OUT "--dump.*--layers.*--list.*--help.*NO_COLOR" ERR "^$" ARGS --help)
check(STATUS 0 OUT "^usage:" ERR "^$" ARGS -h)
check(STATUS 0 OUT "^breathe\n.*\nrain\n.*\nprogress-bar\n$" ERR "^$" ARGS --list)

# An unknown or extra argument is an error wherever it stands, also beside
# --help or --list.
check(STATUS 2 OUT "^$" ERR "unknown option '--bogus'" ARGS --bogus)
check(STATUS 2 OUT "^$" ERR "unknown option '--bogus'" ARGS breathe --bogus)
check(STATUS 2 OUT "^$" ERR "unknown option '--bogus'" ARGS --list --bogus)
check(STATUS 2 OUT "^$" ERR "unknown option '-x'" ARGS --help -x)
check(STATUS 2 OUT "^$" ERR "one effect at a time" ARGS breathe rain)
check(STATUS 2 OUT "^$" ERR "one effect at a time" ARGS --dump breathe rain --layers)
check(STATUS 2 OUT "^$" ERR "^[^\n]*orvo_host[^\n]*: unknown effect 'no-such-effect'.*breathe" ARGS no-such-effect)

# The dump's header names its time column; the drawing is plain text.
check(STATUS 0 OUT "^# time id r g b, time: the effect time of the frame in ms\n0 " ERR "^$" ARGS --dump rain)
check(STATUS 0 OUT "^rain +0 ms\n" ERR "^$" ARGS rain)
check(STATUS 0 OUT "^# time id r g b, time: when the player's frame arrived" ERR "^$"
  ARGS --layers --dump solid-color)
