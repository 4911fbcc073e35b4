# Sourced by the scripts that run Windows programs under Wine: the failures of
# Wine itself that a second run may pass, each named by the line it prints.
# Nothing else is ever run again: any other failure, however rare, is a fault
# of the project to find.

# One known failure a line: the reason word printed with a retry; who sees it
# ("wine-run": tools/wine-run, from a program's output once the program has
# ended; "program": the test program that met it, which starts its own
# program again and prints "retried: COMMAND (REASON)"); then, for wine-run,
# an extended regular expression that a line of the output must match, one
# that an earlier line must match (empty: none), and one that no line of the
# output may match (empty: none).
wine_failure_table() {
  # Wine's Linux-side loader failing this one assertion while the process
  # exits, after a test has passed: gtest's summary counts passed tests and
  # no failed one. (A failed test is followed by "[  PASSED  ] 0 tests." and
  # "[  FAILED  ]" lines, a run of no test by "[  PASSED  ] 0 tests.", and
  # either is a fault of the project whatever ends the process after it.)
  printf '%s\t%s\t%s\t%s\t%s\n' \
    wine-exit-assertion wine-run \
    '^Inconsistency detected by ld\.so: dl-fini\.c: [0-9]+: _dl_fini: Assertion .i < nloaded. failed!$' \
    '^\[  PASSED  \] [1-9][0-9]* tests?\.$' '^\[  FAILED  \] '
  # Wine failing to start a process: the shared user data page's address is
  # taken (STATUS_CONFLICTING_ADDRESSES), and the process ends with status 1
  # before any of the program has run: a program that printed any of gtest's
  # lines has run. tools/wine-run keeps Wine's errors on, and runs Wine
  # without address randomisation, which keeps Linux from putting anything
  # there.
  printf '%s\t%s\t%s\t%s\t%s\n' \
    wine-start-address-conflict wine-run \
    '^err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018$' '' \
    '^\[(==========|----------| RUN      |       OK |  FAILED  |  PASSED  |  SKIPPED )\]'
  # A program that a test program starts itself (the game tests' simulated
  # game, tests/game/scenario/Scenario.cpp) whose new process Wine ends
  # before its start is done: CreateProcessW fails with ERROR_INTERNAL_ERROR,
  # which Wine gives when the new process died before it reported its start
  # and left no exit status. A program's own fault is no such failure: the
  # process starts, and a DLL it lacks or a crash ends it with a status of
  # its own (tried: CreateProcessW succeeds, the exit code is c0000135).
  # None of the program has run, so the test program starts it again. The
  # test-level retry cannot stand in for it: tools/wine-run does not start
  # that program, and the test program, which did run, fails. (Tried: of
  # 18000 starts of a child by CreateProcessW with address randomisation,
  # one failed so, the child's "failed to map the shared user data" line on
  # the parent's standard error; of 18000 without it, none.)
  printf '%s\t%s\t\t\t\n' wine-start-internal-error program
}

# wine_failure_reasons: every reason word of the list, a line each.
wine_failure_reasons() {
  wine_failure_table | cut -f 1
}

# wine_failure FILE...: prints the reason word of the first known failure of
# Wine that tools/wine-run sees in a program's output kept in FILE... (read in
# that order); status 1 (and nothing printed) when there is none.
wine_failure() {
  awk -F '\t' '
    FNR == NR { if ($2 == "wine-run") { reason[++n] = $1; line[n] = $3; after[n] = $4; never[n] = $5 } next }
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

# wine_run_mark PROGRAM STATUS [REASON]: the line tools/wine-run prints into
# a test's output when PROGRAM, which it started, has ended with STATUS; with
# REASON when Wine itself failed it, as the list names that failure:
#   wine-run: status STATUS: PROGRAM
#   wine-run: Wine failed (REASON), status STATUS: PROGRAM
wine_run_mark() {
  if [ -n "${3-}" ]; then
    echo "wine-run: Wine failed ($3), status $2: $1"
  else
    echo "wine-run: status $2: $1"
  fi
}

# wine_marked_failure FILE: for the output of a failed test kept in FILE,
# the reason word of the first program that tools/wine-run marked as failed
# by Wine itself, when every other program it marked ended with status 0 and
# the output shows no failed gtest case; status 1 (and nothing printed)
# otherwise. A test whose programs Wine did not fail, or that failed besides,
# is a failure of its own. (A test script whose programs end with other
# statuses on purpose, as the check tool's do, is so never retried: a rare
# false failure is better than a fault hidden.)
wine_marked_failure() {
  awk -F '\t' '
    FNR == NR { if ($2 == "wine-run") known[$1] = 1; next }
    /^wine-run: Wine failed \([a-z0-9-]+\), status [0-9]+: / {
      word = $0
      sub(/^wine-run: Wine failed \(/, "", word)
      sub(/\).*/, "", word)
      if (!(word in known)) other = 1
      else if (reason == "") reason = word
      next
    }
    /^wine-run: status [0-9]+: / { if ($0 !~ /^wine-run: status 0: /) other = 1; next }
    /^\[  FAILED  \] / { other = 1 }
    END {
      if (reason == "" || other) exit 1
      print reason
    }
  ' <(wine_failure_table) "$1"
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
# When tests fail, each failed test's output is looked up: if in every one
# tools/wine-run marked a program as failed by Wine itself and nothing else
# failed (wine_marked_failure), the line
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
    if reason=$(wine_marked_failure "$output"); then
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
# A retry whose reason (the last parenthesised word of its line) the list
# does not name is a retry of something else: it is printed again as
#   failed: RETRY (a reason the list of Wine's failures does not name)
# and the status is 1.
retries_seen() {
  local retries="$1/Temporary/LastRetries.log"
  if [ ! -f "$retries" ]; then
    echo "retries: not counted (the Windows tests did not run)"
    return 0
  fi
  cat "$retries"
  echo "retries: $(wc -l <"$retries")"
  awk '
    FNR == NR { known[$1] = 1; next }
    {
      word = ""
      if (match($0, /\([^()]*\)$/)) word = substr($0, RSTART + 1, RLENGTH - 2)
      if (!(word in known)) { print "failed: " $0 " (a reason the list of Wine\047s failures does not name)"; unnamed = 1 }
    }
    END { exit unnamed }
  ' <(wine_failure_reasons) "$retries"
}
