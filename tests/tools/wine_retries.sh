#!/usr/bin/env bash
# The Windows tests' retry (tools/lib/wine-failures.bash): a failed test runs
# again only when its output shows a failure of Wine that the list names, and
# once. A stand-in for ctest writes the logs ctest writes, one scripted run at
# a time, so no Wine runs here. Usage: wine_retries.sh SOURCE_DIR
set -uo pipefail
source "$1/tools/lib/wine-failures.bash" || exit 2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
testing=$scratch/Testing

# What a test printed, by kind.
exit_assertion="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!"
output_of() {
  case "$1" in
    passed) printf '%s\n' '[ RUN      ] A.B' '[       OK ] A.B (0 ms)' '[  PASSED  ] 1 test.' ;;
    assertion-after-pass) output_of passed; echo "$exit_assertion" ;;
    assertion-mid-test) printf '%s\n' '[ RUN      ] A.B' "$exit_assertion" ;;
    silent) ;;
  esac
}

# fake_ctest ARGS...: the next of the scripted runs, each a list of
# NAME:KIND, the tests that fail and what they print ("" all pass; "none" the
# run fails without naming a test). Keeps its arguments in $scratch/calls.
fake_ctest() {
  echo "$*" >>"$scratch/calls"
  local run=${runs[$call]} entry number=1
  call=$((call + 1))
  mkdir -p "$testing/Temporary"
  [ "$run" != none ] || return 8
  {
    # A passing test that printed a known failure: only a failed test's own
    # output counts.
    printf '%s\n' "1/9 Test: Passing.One" "Output:" "----" "$(output_of assertion-after-pass)" "<end of output>"
    for entry in $run; do
      number=$((number + 1))
      printf '%s\n' "$number/9 Testing: ${entry%%:*}" "$number/9 Test: ${entry%%:*}" 'Command: "wine-run"' \
        "Output:" "----------" "$(output_of "${entry#*:}")" "<end of output>" "Test time =   0.04 sec" "Test Failed."
    done
  } >"$testing/Temporary/LastTest.log"
  [ -n "$run" ] || return 0
  number=1
  for entry in $run; do
    number=$((number + 1))
    echo "$number:${entry%%:*}"
  done >"$testing/Temporary/LastTestsFailed.log"
  return 8
}

# check LINE WANT_STATUS WANT_CALLS WANT_OUTPUT RUN...: ctest_retrying_wine
# over the scripted runs gives that status and output, after that many runs
# (calls after the first are --rerun-failed).
check() {
  local line=$1 want_status=$2 want_calls=$3 want_output=$4
  shift 4
  runs=("$@")
  call=0
  rm -rf "$testing" "$scratch/calls"
  mkdir -p "$testing/Temporary"
  echo "1:Stale.FromAnEarlierRun" >"$testing/Temporary/LastTestsFailed.log"
  local status=0 output
  output=$(ctest_retrying_wine "$testing" fake_ctest --preset windows) || status=$?
  local what="runs: $(printf '[%s] ' "$@")"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status"
  [ "$output" = "$want_output" ] || fail "$line" "$what" "printed [$output], want [$want_output]"
  local calls
  calls=$(wc -l <"$scratch/calls")
  [ "$calls" -eq "$want_calls" ] || fail "$line" "$what" "$calls runs, want $want_calls"
  if [ "$calls" -ge 2 ] && [ "$(sed -n 2p "$scratch/calls")" != "--preset windows --rerun-failed" ]; then
    fail "$line" "$what" "second run with [$(sed -n 2p "$scratch/calls")], want the failed tests again"
  fi
}

fail() { # fail LINE CASE WHAT
  echo "FAIL (wine_retries.sh:$1) $2: $3"
  failures=$((failures + 1))
}

check "$LINENO" 0 1 "" ""
check "$LINENO" 0 2 "retried: Resolving/Ids.Found/0 (wine-exit-assertion)" \
  "Resolving/Ids.Found/0:assertion-after-pass" ""
check "$LINENO" 0 2 "$(printf '%s\n' 'retried: A.One (wine-exit-assertion)' 'retried: B.Two (wine-exit-assertion)')" \
  "A.One:assertion-after-pass B.Two:assertion-after-pass" ""
# The same failure twice is no longer Wine's now and then.
check "$LINENO" 8 2 "retried: A.One (wine-exit-assertion)" \
  "A.One:assertion-after-pass" "A.One:assertion-after-pass"
# Unknown failures: no second run, whatever else failed.
check "$LINENO" 1 1 "failed: Decoding.First (no known failure of Wine)" "Decoding.First:silent" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:assertion-mid-test" ""
check "$LINENO" 1 1 "failed: B.Two (no known failure of Wine)" "A.One:assertion-after-pass B.Two:passed" ""
check "$LINENO" 1 1 "failed: the test run itself (no failed test named)" none

[ "$failures" -eq 0 ] || exit 1
echo "wine_retries: ok"
