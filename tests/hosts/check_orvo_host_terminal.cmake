# Runs the example host on a pseudo-terminal (util-linux script): there it
# draws in colour, unless NO_COLOR is set.
#   cmake -DHOST=<orvo_host> -DSCRIPT=<script> -P check_orvo_host_terminal.cmake
string(ASCII 27 escape)
set(color "${escape}\\[48;2;")
function(check_terminal no_color expect_color)
  if(no_color STREQUAL "unset")
    set(environment --unset=NO_COLOR)
  else()
    set(environment NO_COLOR=${no_color})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${SCRIPT} -qec "${HOST} solid-color" /dev/null
    RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "NO_COLOR ${no_color}: exit ${status}")
  endif()
  if(expect_color AND NOT out MATCHES "${color}")
    message(SEND_ERROR "NO_COLOR ${no_color}: no colour on a terminal")
  elseif(NOT expect_color AND out MATCHES "${color}")
    message(SEND_ERROR "NO_COLOR ${no_color}: colour escapes although NO_COLOR is set")
  endif()
endfunction()

check_terminal(unset TRUE)
check_terminal(1 FALSE)
