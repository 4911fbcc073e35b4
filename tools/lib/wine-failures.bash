# Sourced by the scripts that run Windows programs under Wine: the failures of
# Wine itself that a second run may pass, each named by the line it prints.
# Nothing else is ever run again: any other failure, however rare, is a fault
# of the project to find.

# One known failure a line: the reason word printed with a retry, an extended
# regular expression that a line of the output must match, one that an earlier
# line must match (empty: none), and one that no line of the output may match
# (empty: none).
wine_failure_table() {
  # Wine's Linux-side loader failing this one assertion while the process
  # exits, after a test has passed: gtest's summary counts passed tests and
  # no failed one. (A failed test is followed by "[  PASSED  ] 0 tests." and
  # "[  FAILED  ]" lines, a run of no test by "[  PASSED  ] 0 tests.", and
  # either is a fault of the project whatever ends the process after it.)
  printf '%s\t%s\t%s\t%s\n' \
    wine-exit-assertion \
    '^Inconsistency detected by ld\.so: dl-fini\.c: [0-9]+: _dl_fini: Assertion .i < nloaded. failed!$' \
    '^\[  PASSED  \] [1-9][0-9]* tests?\.$' '^\[  FAILED  \] '
  # Wine failing to start a process: the shared user data page's address is
  # taken (STATUS_CONFLICTING_ADDRESSES), and the process ends with status 1
  # before any of the program has run. tools/wine-run keeps Wine's errors on,
  # and runs Wine without address randomisation, which keeps Linux from
  # putting anything there.
  printf '%s\t%s\t%s\t%s\n' \
    wine-start-address-conflict '^err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018$' '' ''
}

# wine_failure FILE...: prints the reason word of the first known failure of
# Wine in the output kept in FILE... (read in that order); status 1 (and
# nothing printed) when there is none.
wine_failure() {
  awk -F '\t' '
    FNR == NR { reason[++n] = $1; line[n] = $2; after[n] = $3; never[n] = $4; next }
    {
      for (i = 1; i <= n; i++) {
        if (never[i] != "" && $0 ~ never[i]) ruled_out[i] = 1
        if (!found_at[i] && (after[i] == "" || seen[i]) && $0 ~ line[i]) found_at[i] = ++matches
        if (after[i] != "" && $0 ~ after[i]) seen[i] = 1
      }
    }
    END {
      # The earliest match of a failure that nothing in the output rules out.
      for (i = 1; i <= n; i++) {
        if (found_at[i] && !ruled_out[i] && (!first || found_at[i] < found_at[first])) first = i
      }
      if (!first) exit 1
      print reason[first]
    }
  ' <(wine_failure_table) "$@"
}

# test_output LOG NAME: the output of test NAME as CTest kept it in LOG (its
# Testing/Temporary/LastTest.log).
test_output() {
  awk -v name="$2" '
    $0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); current = ($0 == name); next }
    current && /^Output:$/ { getline; copying = 1; next }
    copying && /^<end of output>$/ { exit }
    copying { print }
  ' "$1"
}

# test_retries LOG: the lines "retried: ..." in the output of every test that
# LOG (a Testing/Temporary/LastTest.log) holds, passed or failed, in its order.
test_retries() {
  [ -f "$1" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { copying = 0; next }
    !copying && /^Output:$/ { getline; copying = 1; next }
    copying && /^<end of output>$/ { copying = 0; next }
    copying && /^retried: / { print }
  ' "$1"
}

# ctest_keeping_retries TESTING_DIR CTEST...: runs CTEST..., with its status,
# and adds to TESTING_DIR/Temporary/LastRetries.log the lines "retried: ..." of
# its tests' output (passing tests' too) and of its own standard error, where
# the discovery of a program's tests (tools/wine-run) says that it retried.
ctest_keeping_retries() {
  local testing=$1
  shift
  local log="$testing/Temporary/LastTest.log" errors status
  mkdir -p "$testing/Temporary"
  rm -f "$log"
  errors=$(mktemp)
  { "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1
  status=${PIPESTATUS[0]}
  { grep '^retried: ' "$errors"; test_retries "$log"; } >>"$testing/Temporary/LastRetries.log"
  rm -f "$errors"
  return "$status"
}

# ctest_retrying_wine TESTING_DIR CTEST...: runs the command CTEST... (a ctest
# run that keeps its logs in TESTING_DIR, its build's Testing folder) once.
# When tests fail, each failed test's output is looked up: if every one shows
# a known failure of Wine, the line
#   retried: TEST (REASON)
# is printed for each and CTEST... --rerun-failed runs them once more, and its
# status is the status. Any other failure is printed as
#   failed: TEST (no known failure of Wine)
# and fails at once (status 1), with no second run. Every retry of the run,
# these and the ones the tests printed, is kept for retries_seen.
ctest_retrying_wine() {
  local testing=$1
  shift
  local failed="$testing/Temporary/LastTestsFailed.log" log="$testing/Temporary/LastTest.log"
  local retries="$testing/Temporary/LastRetries.log"
  mkdir -p "$testing/Temporary"
  rm -f "$failed"
  : >"$retries"
  ctest_keeping_retries "$testing" "$@" && return 0
  if [ ! -s "$failed" ]; then
    echo "failed: the test run itself (no failed test named)"
    return 1
  fi
  local -a retried=() unknown=()
  local number name output reason
  output=$(mktemp)
  while IFS=: read -r number name; do
    test_output "$log" "$name" >"$output"
    if reason=$(wine_failure "$output"); then
      retried+=("retried: $name ($reason)")
    else
      unknown+=("failed: $name (no known failure of Wine)")
    fi
  done <"$failed"
  rm -f "$output"
  if [ ${#unknown[@]} -gt 0 ]; then
    printf '%s\n' "${unknown[@]}"
    return 1
  fi
  printf '%s\n' "${retried[@]}" | tee -a "$retries"
  ctest_keeping_retries "$testing" "$@" --rerun-failed
}

# retries_seen TESTING_DIR: every retry of the last ctest_retrying_wine run in
# TESTING_DIR, a line each, then their count:
#   retries: N
retries_seen() {
  local retries="$1/Temporary/LastRetries.log"
  if [ ! -f "$retries" ]; then
    echo "retries: not counted (the Windows tests did not run)"
    return 0
  fi
  cat "$retries"
  echo "retries: $(wc -l <"$retries")"
}
