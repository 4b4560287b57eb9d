# Shared by the command-line tests: runs a program as a user would and checks
# its exit status and what it printed.

# Runs PROGRAM with the remaining arguments; fails unless it exits with
# EXPECTED_STATUS. Leaves stdout in `out` and stderr in `err`.
function(run_program program expected_status)
  execute_process(COMMAND ${program} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${program} ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_contains text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: '${needle}' not found in:\n${text}")
  endif()
endfunction()

function(expect_one_line text what)
  string(REGEX MATCHALL "\n" lines "${text}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${what}: expected one line, got:\n${text}")
  endif()
endfunction()

# Each text option of PROGRAM (help, version) written to a closed and to a full
# standard output: exit status 1 and one line on stderr saying so.
function(expect_unwritable_texts program name)
  foreach(option --help --version)
    foreach(redirect ">&-" ">/dev/full")
      if(redirect STREQUAL ">/dev/full" AND NOT EXISTS /dev/full)
        continue()
      endif()
      execute_process(COMMAND sh -c "exec \"$0\" ${option} ${redirect}" ${program}
                      RESULT_VARIABLE status ERROR_VARIABLE err)
      if(NOT status EQUAL 1)
        message(FATAL_ERROR "${name} ${option} ${redirect}: exit ${status}, expected 1\n${err}")
      endif()
      expect_contains("${err}" "${name}: the text could not be written" "${option} ${redirect}")
      expect_one_line("${err}" "${name} ${option} ${redirect}")
    endforeach()
  endforeach()
endfunction()
