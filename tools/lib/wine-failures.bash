# Sourced by the scripts that run Windows programs under Wine: the failures of
# Wine itself that a second run may pass, each named by the line it prints.
# Nothing else is ever run again: any other failure, however rare, is a fault
# of the project to find.

# One known failure a line: the reason word printed with a retry, an extended
# regular expression that a line of the output must match, and one that an
# earlier line must match (empty: none).
wine_failure_table() {
  # Wine's Linux-side loader failing an assertion while the process exits,
  # after the test has passed.
  printf '%s\t%s\t%s\n' \
    wine-exit-assertion '^Inconsistency detected by ld\.so: dl-fini\.c: ' '^\[  PASSED  \] '
  # Wine failing to start a process: the shared user data page's address is
  # taken (STATUS_CONFLICTING_ADDRESSES), and the process ends with status 1
  # before any of the program has run. tools/wine-run keeps Wine's errors on,
  # and runs Wine without address randomisation, which keeps Linux from
  # putting anything there.
  printf '%s\t%s\t%s\n' \
    wine-start-address-conflict '^err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018$' ''
}

# wine_failure FILE...: prints the reason word of the first known failure of
# Wine in the output kept in FILE... (read in that order); status 1 (and
# nothing printed) when there is none.
wine_failure() {
  awk -F '\t' '
    FNR == NR { reason[++n] = $1; line[n] = $2; after[n] = $3; next }
    {
      for (i = 1; i <= n; i++) {
        if (after[i] == "" || seen[i]) {
          if ($0 ~ line[i]) { print reason[i]; found = 1; exit }
        }
        if (after[i] != "" && $0 ~ after[i]) seen[i] = 1
      }
    }
    END { exit found ? 0 : 1 }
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

# ctest_retrying_wine TESTING_DIR CTEST...: runs the command CTEST... (a ctest
# run that keeps its logs in TESTING_DIR, its build's Testing folder) once.
# When tests fail, each failed test's output is looked up: if every one shows
# a known failure of Wine, the line
#   retried: TEST (REASON)
# is printed for each and CTEST... --rerun-failed runs them once more, and its
# status is the status. Any other failure is printed as
#   failed: TEST (no known failure of Wine)
# and fails at once (status 1), with no second run.
ctest_retrying_wine() {
  local testing=$1
  shift
  local failed="$testing/Temporary/LastTestsFailed.log" log="$testing/Temporary/LastTest.log"
  rm -f "$failed"
  "$@" && return 0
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
  printf '%s\n' "${retried[@]}"
  "$@" --rerun-failed
}
