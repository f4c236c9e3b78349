# Runs one scenario script with a fresh data folder, a fresh config home that holds the
# registry, and a fixed clock, and compares its standard output with the expected file. The
# built add-in is registered first unless the script's first line says "no-registration".
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
set(extra_args)
if(header MATCHES "^# args: ([^[]*)")
  separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
set(ENV{XDG_CONFIG_HOME} ${WORKDIR}/config)
if(NOT header MATCHES "no-registration")
  execute_process(COMMAND ${REGISTER} ${ADDIN} OUTPUT_QUIET ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "registering ${ADDIN} failed: ${errors}")
  endif()
endif()
execute_process(
  COMMAND ${RUNNER} --data-dir ${WORKDIR} --now "2026-12-01 09:00:00" ${extra_args} ${SCRIPT}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
# Paths of the build and of the checkout print as <build> and <root>, so that the output does
# not depend on where they lie.
get_filename_component(addin_folder ${ADDIN} DIRECTORY)
string(REPLACE "${addin_folder}" "<build>" actual "${actual}")
string(REPLACE "${ROOT}" "<root>" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.out "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED} (see ${WORKDIR}/actual.out)\n${errors}")
endif()
if(NOT status EQUAL 0 AND NOT header MATCHES "expect-failure")
  message(FATAL_ERROR "runner exited with ${status}: ${errors}")
endif()
