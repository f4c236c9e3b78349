# Runs one scenario script with a fresh data folder and a fixed clock and
# compares its standard output with the expected file.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
set(extra_args)
if(header MATCHES "^# args: (.*)$")
  separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${RUNNER} --data-dir ${WORKDIR} --now "2026-12-01 09:00:00" ${extra_args} ${SCRIPT}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
# Paths of the checkout print as <root>, so that the output does not depend on where it lies.
string(REPLACE "${ROOT}" "<root>" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.out "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED} (see ${WORKDIR}/actual.out)\n${errors}")
endif()
if(NOT status EQUAL 0 AND NOT header MATCHES "expect-failure")
  message(FATAL_ERROR "runner exited with ${status}: ${errors}")
endif()
