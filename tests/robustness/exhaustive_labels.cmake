# Read by ctest after the discovered tests. Every system call of a few whole
# runs made to fail in turn is thousands of runs, which ThreadSanitizer makes
# some twenty times slower (over a quarter of an hour of processor time): its
# pass in scripts/sanitize.sh leaves out the tests labelled exhaustive. The
# address pass runs them, and the threads they start are the ones every other
# whole run starts.
foreach(test IN LISTS robustness_tests_TESTS)
  if(test MATCHES "^WholeRuns/FaultInjection\\.")
    set_tests_properties("${test}" PROPERTIES LABELS "unit;exhaustive")
  endif()
endforeach()
