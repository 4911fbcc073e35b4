#!/usr/bin/env bash
# The Windows tests' retry (tools/lib/wine-failures.bash): a failed test runs
# again only when its output shows a failure of Wine that the list names, and
# once; every retry, the ones inside a passing test's output too, is listed at
# the end of tools/test with their count. A stand-in for ctest writes the logs
# ctest writes, one scripted run at a time, so no Wine runs here; tools/test
# itself runs in a tree of stand-ins for its builds and Wine.
# Usage: wine_retries.sh SOURCE_DIR
set -uo pipefail

# What a test printed, by kind (on standard error: what Wine printed).
exit_assertion="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!"
start_retry='retried: "Z:\build\simgame.exe" --plugin sfse-stillfront.dll (ERROR_INTERNAL_ERROR from CreateProcessW)'
output_of() {
  case "$1" in
    passed) printf '%s\n' '[ RUN      ] A.B' '[       OK ] A.B (0 ms)' '[  PASSED  ] 1 test.' ;;
    failed) printf '%s\n' '[ RUN      ] A.B' 'a.cpp:1: Failure' '[  FAILED  ] A.B (0 ms)' '[  PASSED  ] 0 tests.' \
      '[  FAILED  ] 1 test, listed below:' '[  FAILED  ] A.B' ;;
    one-of-two-failed) printf '%s\n' '[ RUN      ] A.B' '[       OK ] A.B (0 ms)' '[ RUN      ] A.C' '[  FAILED  ] A.C (0 ms)' \
      '[  PASSED  ] 1 test.' '[  FAILED  ] 1 test, listed below:' '[  FAILED  ] A.C' ;;
    none-ran) printf '%s\n' '[==========] 0 tests from 0 test suites ran. (0 ms total)' '[  PASSED  ] 0 tests.' ;;
    assertion-after-pass) output_of passed; echo "$exit_assertion" ;;
    assertion-after-none-ran) output_of none-ran; echo "$exit_assertion" ;;
    assertion-after-failure) output_of failed; echo "$exit_assertion" ;;
    assertion-after-one-of-two-failed) output_of one-of-two-failed; echo "$exit_assertion" ;;
    assertion-mid-test) printf '%s\n' '[ RUN      ] A.B' "$exit_assertion" ;;
    other-loader-failure) output_of passed; echo "Inconsistency detected by ld.so: dl-open.c: 930: _dl_open: Assertion \`_dl_debug_update (args.nsid)->r_state == RT_CONSISTENT' failed!" ;;
    other-exit-assertion) output_of passed; echo "Inconsistency detected by ld.so: dl-fini.c: 90: _dl_fini: Assertion \`ns != LM_ID_BASE || i == nloaded' failed!" ;;
    start-retried) printf '%s\n' '[ RUN      ] A.B' "$start_retry" '[       OK ] A.B (0 ms)' '[  PASSED  ] 1 test.' ;;
    listing) printf '%s\n' 'A.' '  B' ;;
    start-failure) echo 'err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018' ;;
    silent) ;;
  esac
}
listing_retry='retried: tests.exe --gtest_list_tests (wine-start-address-conflict)'

# (The stand-in for wine prints these through this script.)
if [ "${1-}" = --output-of ]; then
  case "$2" in
    start-failure) output_of "$2" >&2 ;;
    *) output_of "$2" ;;
  esac
  exit 0
fi

# The stand-in for ctest (wine_retries.sh --ctest ARGS...): keeps its arguments
# in $CALLS; a run of the windows preset is the next line of $RUNS, a list of
# entries: NAME:KIND a test that fails, +NAME:KIND one that passes, printing
# KIND's output; listing-retried the discovery of a program's tests retried
# (a line on standard error). An empty line: all pass; "none": the run fails
# without naming a test. Other presets pass.
if [ "${1-}" = --ctest ]; then
  shift
  echo "$*" >>"$CALLS"
  preset=
  for ((i = 1; i < $#; i++)); do
    [ "${!i}" != --preset ] || { next=$((i + 1)); preset=${!next}; }
  done
  [ "$preset" = windows ] || exit 0
  run=$(head -n 1 "$RUNS") && sed -i 1d "$RUNS"
  temporary=build/windows/Testing/Temporary
  mkdir -p "$temporary"
  [ "$run" != none ] || exit 8
  number=1 failed=()
  {
    # A passing test that printed a known failure: only a failed test's own
    # output counts.
    printf '%s\n' "1/9 Test: Passing.One" "Output:" "----" "$(output_of assertion-after-pass)" "<end of output>" "Test Passed."
    for entry in $run; do
      [ "$entry" != listing-retried ] || { echo "$listing_retry" >&2; continue; }
      number=$((number + 1))
      name=${entry%%:*} result="Test Passed."
      if [ "${name#+}" = "$name" ]; then
        failed+=("$number:$name") result="Test Failed."
      fi
      printf '%s\n' "$number/9 Testing: ${name#+}" "$number/9 Test: ${name#+}" 'Command: "wine-run"' \
        "Output:" "----------" "$(output_of "${entry#*:}")" "<end of output>" "Test time =   0.04 sec" "$result"
    done
  } >"$temporary/LastTest.log"
  [ ${#failed[@]} -gt 0 ] || exit 0
  printf '%s\n' "${failed[@]}" >"$temporary/LastTestsFailed.log"
  exit 8
fi

source_dir=$(cd "$1" && pwd) || exit 2
source "$source_dir/tools/lib/wine-failures.bash" || exit 2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fakes=$scratch/bin
mkdir -p "$fakes"
printf '#!/usr/bin/env bash\nexec bash %q --ctest "$@"\n' "$source_dir/tests/tools/wine_retries.sh" >"$fakes/ctest"
chmod +x "$fakes/ctest"
export CALLS=$scratch/calls RUNS=$scratch/runs
# tools/test's tree: the script and its library as they are, stand-ins for its
# set-up and for Wine.
tree=$scratch/tree
mkdir -p "$tree/tools"
ln -s "$source_dir/tools/test" "$source_dir/tools/lib" "$tree/tools/"
printf '#!/bin/sh\n' >"$tree/tools/setup"
printf '#!/bin/sh\necho "$*" >>"$CALLS.wine"\n' >"$tree/tools/wine-run"
printf '#!/bin/sh\n' >"$fakes/cmake"
chmod +x "$tree/tools/setup" "$tree/tools/wine-run" "$fakes/cmake"
testing=$tree/build/windows/Testing

fail() { # fail LINE CASE WHAT
  echo "FAIL (wine_retries.sh:$1) $2: $3"
  failures=$((failures + 1))
}

# script_runs RUN...: the stand-in's runs from now on, after an earlier run's
# logs (which the run it starts must not read).
script_runs() {
  printf '%s\n' "$@" >"$RUNS"
  rm -rf "$tree/build" "$CALLS" "$CALLS.wine"
  mkdir -p "$testing/Temporary"
  echo "1:Stale.FromAnEarlierRun" >"$testing/Temporary/LastTestsFailed.log"
  echo "retried: Stale.FromAnEarlierRun (wine-exit-assertion)" >"$testing/Temporary/LastRetries.log"
}

# check LINE WANT_STATUS WANT_CALLS WANT_OUTPUT RUN...: ctest_retrying_wine
# over the scripted runs gives that status and output, after that many runs
# (calls after the first are --rerun-failed).
check() {
  local line=$1 want_status=$2 want_calls=$3 want_output=$4
  shift 4
  script_runs "$@"
  local status=0 output
  output=$(cd "$tree" && PATH="$fakes:$PATH" ctest_retrying_wine build/windows/Testing ctest --preset windows) ||
    status=$?
  local what="runs: $(printf '[%s] ' "$@")"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status"
  [ "$output" = "$want_output" ] || fail "$line" "$what" "printed [$output], want [$want_output]"
  local calls
  calls=$(wc -l <"$CALLS")
  [ "$calls" -eq "$want_calls" ] || fail "$line" "$what" "$calls runs, want $want_calls"
  if [ "$calls" -ge 2 ] && [ "$(sed -n 2p "$CALLS")" != "--preset windows --rerun-failed" ]; then
    fail "$line" "$what" "second run with [$(sed -n 2p "$CALLS")], want the failed tests again"
  fi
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
# A failed test's own failure, whatever Wine's loader then prints.
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:assertion-after-failure" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:assertion-after-one-of-two-failed" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:assertion-after-none-ran" ""
# Only the one assertion of Wine's exit is Wine's.
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:other-loader-failure" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:other-exit-assertion" ""

# check_test_command LINE WANT_STATUS WANT_RETRIES RUN...: tools/test, its
# Windows tests the scripted runs, ends with that status and those lines
# after "==> windows: retries", and stops Wine.
check_test_command() {
  local line=$1 want_status=$2 want_retries=$3
  shift 3
  script_runs "$@"
  local status=0
  PATH="$fakes:$PATH" "$tree/tools/test" >"$scratch/out" 2>&1 || status=$?
  local what="tools/test, runs: $(printf '[%s] ' "$@")"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status: $(cat "$scratch/out")"
  local retries
  retries=$(sed -n '/^==> windows: retries$/,$p' "$scratch/out" | tail -n +2)
  [ "$retries" = "$want_retries" ] ||
    fail "$line" "$what" "retries [$retries], want [$want_retries]; printed: $(cat "$scratch/out")"
  grep -qx 'build/windows --stop' "$CALLS.wine" 2>/dev/null || fail "$line" "$what" "Wine is not stopped"
}

check_test_command "$LINENO" 0 "retries: 0" ""
check_test_command "$LINENO" 0 "$(printf '%s\n' 'retried: A.One (wine-exit-assertion)' 'retries: 1')" \
  "A.One:assertion-after-pass" ""
check_test_command "$LINENO" 1 "retries: 0" "A.One:assertion-after-failure"
# Retries that the tests or the discovery of tests printed, in passing tests
# too, and the retried test's second run.
check_test_command "$LINENO" 0 "$(printf '%s\n' "$listing_retry" "$start_retry" 'retried: B.Two (wine-exit-assertion)' \
  "$start_retry" 'retries: 4')" \
  "listing-retried +A.One:start-retried B.Two:assertion-after-pass" "+B.Two:start-retried"

# tools/wine-run's listing for CTest's discovery, with stand-ins for Wine's
# commands: wine gives the next scripted answer, KIND:STATUS, each a line of
# $scratch/answers.
mkdir -p "$scratch/build"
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
