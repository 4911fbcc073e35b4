#!/usr/bin/env bash
# The Windows tests' retry (tools/lib/wine-failures.bash): a failed test runs
# again only when its output shows a failure of Wine that the list names, and
# once. A stand-in for ctest writes the logs ctest writes, one scripted run at
# a time, so no Wine runs here. Usage: wine_retries.sh SOURCE_DIR
set -uo pipefail

# What a test printed, by kind (on standard error: what Wine printed).
exit_assertion="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!"
output_of() {
  case "$1" in
    passed) printf '%s\n' '[ RUN      ] A.B' '[       OK ] A.B (0 ms)' '[  PASSED  ] 1 test.' ;;
    assertion-after-pass) output_of passed; echo "$exit_assertion" ;;
    assertion-mid-test) printf '%s\n' '[ RUN      ] A.B' "$exit_assertion" ;;
    listing) printf '%s\n' 'A.' '  B' ;;
    start-failure) echo 'err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018' ;;
    silent) ;;
  esac
}
# (The stand-in for wine prints these through this script.)
if [ "${1-}" = --output-of ]; then
  case "$2" in
    start-failure) output_of "$2" >&2 ;;
    *) output_of "$2" ;;
  esac
  exit 0
fi
source_dir=$1
source "$source_dir/tools/lib/wine-failures.bash" || exit 2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
testing=$scratch/Testing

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
check "$LINENO" 0 2 "$(printf '%s\n' 'retried: A.One (wine-exit-assertion)' 'retried: B.Two (wine-start-address-conflict)')" \
  "A.One:assertion-after-pass B.Two:start-failure" ""
# The same failure twice is no longer Wine's now and then.
check "$LINENO" 8 2 "retried: A.One (wine-exit-assertion)" \
  "A.One:assertion-after-pass" "A.One:assertion-after-pass"
# Unknown failures: no second run, whatever else failed.
check "$LINENO" 1 1 "failed: Decoding.First (no known failure of Wine)" "Decoding.First:silent" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:assertion-mid-test" ""
check "$LINENO" 1 1 "failed: B.Two (no known failure of Wine)" "A.One:assertion-after-pass B.Two:passed" ""
check "$LINENO" 1 1 "failed: the test run itself (no failed test named)" none

# tools/wine-run's listing for CTest's discovery, with stand-ins for Wine's
# commands: wine gives the next scripted answer, KIND:STATUS, each a line of
# $scratch/answers.
fakes=$scratch/bin
mkdir -p "$fakes" "$scratch/build"
printf '#!/bin/sh\n[ "$1" != -p ] || exit 2\n' >"$fakes/wineserver"
printf '#!/bin/sh\n' >"$fakes/wineboot"
cat >"$fakes/wine" <<'FAKE'
#!/usr/bin/env bash
[ "$1" != cmd ] || exit 0
answer=$(head -n 1 "$ANSWERS") && sed -i 1d "$ANSWERS"
echo "$answer" >>"$ANSWERS.used"
bash "$SOURCE_DIR/tests/tools/wine_retries.sh" --output-of "${answer%:*}"
exit "${answer#*:}"
FAKE
chmod +x "$fakes"/*

# check_listing LINE WANT_STATUS WANT_STDERR ANSWER...: wine-run's listing
# gives that status and standard error after as many answers as given, and
# passes on the listing of a try that passed, alone.
check_listing() {
  local line=$1 want_status=$2 want_stderr=$3
  shift 3
  printf '%s\n' "$@" >"$scratch/answers"
  rm -f "$scratch/answers.used"
  local status=0
  PATH="$fakes:$PATH" ANSWERS=$scratch/answers SOURCE_DIR=$source_dir \
    "$source_dir/tools/wine-run" "$scratch/build" tests.exe --gtest_list_tests \
    >"$scratch/out" 2>"$scratch/err" || status=$?
  local what="answers: $*"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status"
  [ "$(cat "$scratch/err")" = "$want_stderr" ] || fail "$line" "$what" "stderr [$(cat "$scratch/err")], want [$want_stderr]"
  [ "$(wc -l <"$scratch/answers.used")" -eq $# ] || fail "$line" "$what" "$(wc -l <"$scratch/answers.used") tries, want $#"
  if [ "$status" -eq 0 ] && [ "$(cat "$scratch/out")" != "$(output_of listing)" ]; then
    fail "$line" "$what" "passed on [$(cat "$scratch/out")], want the listing"
  fi
}

start_error=$(output_of start-failure)
check_listing "$LINENO" 0 "" listing:0
check_listing "$LINENO" 0 "$(printf '%s\n' "$start_error" "retried: tests.exe --gtest_list_tests (wine-start-address-conflict)")" \
  start-failure:1 listing:0
check_listing "$LINENO" 1 "$(printf '%s\n' "$start_error" "retried: tests.exe --gtest_list_tests (wine-start-address-conflict)" "$start_error")" \
  start-failure:1 start-failure:1
check_listing "$LINENO" 3 "" silent:3

[ "$failures" -eq 0 ] || exit 1
echo "wine_retries: ok"
