# Runs a runner script that saves a workbook, then prints the saved file's
# look with xlsx_look.py (through LibreOffice when MODE is libreoffice) and
# compares it with the expected file. Prints "skipped: ..." when LibreOffice
# is asked for and absent.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
get_filename_component(name ${SCRIPT} NAME)
configure_file(${SCRIPT} ${WORKDIR}/${name} COPYONLY)
execute_process(
  COMMAND ${RUNNER} --data-dir ${WORKDIR}/data --now "2026-12-01 09:00:00" ${WORKDIR}/${name}
  OUTPUT_VARIABLE runner_output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "runner exited with ${status}: ${errors}")
endif()
set(helper_args)
if(MODE STREQUAL "libreoffice")
  set(helper_args --libreoffice)
endif()
execute_process(
  COMMAND ${PYTHON} ${HELPER} ${helper_args} ${WORKDIR}/${FILE}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(status EQUAL 77)
  message("${actual}")
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xlsx_look.py exited with ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.out "${actual}")
  message(FATAL_ERROR "the saved file differs from ${EXPECTED} (see ${WORKDIR}/actual.out)")
endif()
