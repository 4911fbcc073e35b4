#!/usr/bin/env bash
# The Windows tests' retry (tools/lib/wine-failures.bash): tools/wine-run
# marks in a test's output how each program it started ended, and whether
# Wine itself failed it for a reason the list names; a failed test runs again
# only when a program of it was so marked and nothing else in it failed, and
# once; every retry, the ones inside a passing test's output too, is listed at
# the end of tools/test with their count, and one for a reason the list does
# not name fails the run. A stand-in for ctest writes the logs ctest writes,
# one scripted run at a time, so no Wine runs here; tools/test itself runs in
# a tree of stand-ins for its builds and Wine, and tools/wine-run over
# stand-ins for Wine's commands.
# Usage: wine_retries.sh SOURCE_DIR
set -uo pipefail

# What a program printed, by kind (on standard error: what Wine printed).
exit_assertion="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!"
start_retry='retried: "Z:\build\simgame.exe" --plugin sfse-stillfront.dll (wine-start-internal-error)'
start_error='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018'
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
    start-failure) echo "$start_error" ;;
    start-failure-after-pass) output_of passed; echo "$start_error" ;;
    silent) ;;
  esac
}

# What a test's output held, by kind: a program's output and the line that
# tools/wine-run then printed, or a test script's programs and its own lines.
test_output_of() {
  case "$1" in
    passed) output_of passed; echo 'wine-run: status 0: tests.exe' ;;
    failed | silent | assertion-after-none-ran | assertion-after-failure | assertion-after-one-of-two-failed | \
      assertion-mid-test | other-loader-failure | other-exit-assertion)
      output_of "$1"; echo 'wine-run: status 1: tests.exe' ;;
    assertion-after-pass)
      output_of "$1"; echo 'wine-run: Wine failed (wine-exit-assertion), status 127: tests.exe' ;;
    start-failure) output_of "$1"; echo 'wine-run: Wine failed (wine-start-address-conflict), status 1: tests.exe' ;;
    start-retried) output_of "$1"; echo 'wine-run: status 0: tests.exe' ;;
    # Wine's line, but no program that tools/wine-run started failed so.
    start-failure-unmarked) output_of start-failure; echo 'FAIL (a.sh:3) no report' ;;
    # A script's two programs: Wine failed to start one, the other failed
    # its check (or passed, and the script failed for want of the first).
    start-failure-and-check-failed)
      test_output_of start-failure; echo 'FAIL (b.cpp:9) the report ends wrong'; echo 'wine-run: status 1: check.exe' ;;
    start-failure-and-passed)
      test_output_of start-failure; echo 'wine-run: status 0: check.exe'; echo 'FAIL (a.sh:3) no report' ;;
    start-failure-and-gtest-failed) test_output_of start-failure; output_of failed ;;
    unknown-reason) echo 'wine-run: Wine failed (wine-hiccup), status 1: tests.exe' ;;
    unnamed-retry) echo 'retried: tests.exe (flaky)'; test_output_of passed ;;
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
    printf '%s\n' "1/9 Test: Passing.One" "Output:" "----" "$(test_output_of assertion-after-pass)" "<end of output>" \
      "Test Passed."
    for entry in $run; do
      [ "$entry" != listing-retried ] || { echo "$listing_retry" >&2; continue; }
      number=$((number + 1))
      name=${entry%%:*} result="Test Passed."
      if [ "${name#+}" = "$name" ]; then
        failed+=("$number:$name") result="Test Failed."
      fi
      printf '%s\n' "$number/9 Testing: ${name#+}" "$number/9 Test: ${name#+}" 'Command: "wine-run"' \
        "Output:" "----------" "$(test_output_of "${entry#*:}")" "<end of output>" "Test time =   0.04 sec" "$result"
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
# set-up, its formatting check and for Wine.
tree=$scratch/tree
mkdir -p "$tree/tools"
ln -s "$source_dir/tools/test" "$source_dir/tools/lib" "$tree/tools/"
printf '#!/bin/sh\n' >"$tree/tools/setup"
printf '#!/bin/sh\n' >"$tree/tools/format"
printf '#!/bin/sh\necho "$*" >>"$CALLS.wine"\n' >"$tree/tools/wine-run"
printf '#!/bin/sh\necho "cmake $*" >>"$CALLS"\n' >"$fakes/cmake"
chmod +x "$tree/tools/setup" "$tree/tools/format" "$tree/tools/wine-run" "$fakes/cmake"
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
# Wine's start failure counts where tools/wine-run marked it, and only when
# nothing else in the test failed.
check "$LINENO" 0 2 "retried: Script.Two (wine-start-address-conflict)" "Script.Two:start-failure-and-passed" ""
check "$LINENO" 1 1 "failed: Script.Two (no known failure of Wine)" "Script.Two:start-failure-and-check-failed" ""
check "$LINENO" 1 1 "failed: Script.Two (no known failure of Wine)" "Script.Two:start-failure-and-gtest-failed" ""
check "$LINENO" 1 1 "failed: Script.One (no known failure of Wine)" "Script.One:start-failure-unmarked" ""
check "$LINENO" 1 1 "failed: A.One (no known failure of Wine)" "A.One:unknown-reason" ""

# check_test_command LINE WANT_STATUS WANT_RETRIES RUN...: tools/test, its
# Windows tests the scripted runs, ends with that status and those lines
# after "==> windows: retries", and stops Wine; the windows tree is built
# before the native tests run, since they examine its DLL.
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
  awk '/^cmake --build --preset windows / { built = 1 } /^--preset native / { tested = 1; early = !built }
    END { exit !tested || early }' "$CALLS" ||
    fail "$line" "$what" "the native tests do not run after the windows build: $(tr '\n' ';' <"$CALLS")"
}

check_test_command "$LINENO" 0 "retries: 0" ""
check_test_command "$LINENO" 0 "$(printf '%s\n' 'retried: A.One (wine-exit-assertion)' 'retries: 1')" \
  "A.One:assertion-after-pass" ""
check_test_command "$LINENO" 1 "retries: 0" "A.One:assertion-after-failure"
# A test script's two programs, one that Wine failed to start and one that
# failed its check: the run fails, with no retry.
check_test_command "$LINENO" 1 "retries: 0" "Script.Two:start-failure-and-check-failed"
# A retry inside a passing test for a reason the list does not name.
check_test_command "$LINENO" 1 "$(printf '%s\n' 'retried: tests.exe (flaky)' 'retries: 1' \
  "failed: retried: tests.exe (flaky) (a reason the list of Wine's failures does not name)")" "+A.One:unnamed-retry"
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

# tools/wine-run in a test: a stand-in for ctest starts the test (wine-run
# itself, or a script that keeps a program's whole output to compare), and
# wine gives a scripted answer, KIND:STATUS.
mkdir -p "$scratch/ctest"
printf '#!/bin/bash\n"$@"\n' >"$scratch/ctest/ctest"
chmod +x "$scratch/ctest/ctest"

# check_mark LINE HOW WANT_MARK ANSWER: the program started as HOW says
# ("test": the test's command; "script": in a test script, its output kept;
# "alone": with no ctest) ends with the answer's status and its output whole,
# and the test's output has the line WANT_MARK (empty: none) after it.
check_mark() {
  local line=$1 how=$2 want_mark=$3 answer=$4
  echo "$answer" >"$scratch/answers"
  local status=0 run=("$source_dir/tools/wine-run" "$scratch/build" tests.exe)
  case "$how" in
    test) run=("$scratch/ctest/ctest" "${run[@]}") ;;
    script) run=("$scratch/ctest/ctest" bash -c '"$@" >"$KEPT" 2>&1; exit $?' script "${run[@]}") ;;
  esac
  rm -f "$scratch/kept"
  PATH="$fakes:$PATH" ANSWERS=$scratch/answers SOURCE_DIR=$source_dir KEPT=$scratch/kept "${run[@]}" \
    >"$scratch/out" 2>&1 || status=$?
  local what="$how, answer $answer" want_output program
  program=$(output_of "${answer%:*}")
  want_output=$program
  [ "$how" = script ] && want_output=""
  [ -z "$want_mark" ] || want_output+=${want_output:+$'\n'}$want_mark
  [ "$status" -eq "${answer#*:}" ] || fail "$line" "$what" "status $status, want ${answer#*:}"
  [ "$(cat "$scratch/out")" = "$want_output" ] ||
    fail "$line" "$what" "the test's output [$(cat "$scratch/out")], want [$want_output]"
  if [ "$how" = script ] && [ "$(cat "$scratch/kept")" != "$program" ]; then
    fail "$line" "$what" "the script kept [$(cat "$scratch/kept")], want the program's output alone [$program]"
  fi
}

check_mark "$LINENO" test 'wine-run: status 0: tests.exe' passed:0
check_mark "$LINENO" test 'wine-run: status 1: tests.exe' failed:1
check_mark "$LINENO" test 'wine-run: Wine failed (wine-start-address-conflict), status 1: tests.exe' start-failure:1
check_mark "$LINENO" script 'wine-run: Wine failed (wine-start-address-conflict), status 1: tests.exe' start-failure:1
check_mark "$LINENO" script 'wine-run: status 3: tests.exe' failed:3
check_mark "$LINENO" alone '' failed:3
# A program that printed gtest's lines has run: Wine did not fail its start.
check_mark "$LINENO" test 'wine-run: status 1: tests.exe' start-failure-after-pass:1
# Wine's exit assertion, only after a summary of passed tests with none
# failed, and only the dl-fini one.
check_mark "$LINENO" test 'wine-run: Wine failed (wine-exit-assertion), status 127: tests.exe' assertion-after-pass:127
check_mark "$LINENO" test 'wine-run: status 0: tests.exe' assertion-after-pass:0
for kind in assertion-after-failure assertion-after-one-of-two-failed assertion-after-none-ran assertion-mid-test \
  other-loader-failure other-exit-assertion; do
  check_mark "$LINENO" test 'wine-run: status 127: tests.exe' "$kind:127"
done

# The whole chain with CTest itself: a test script that runs two programs
# through tools/wine-run, Wine's commands the stand-ins, the second program's
# output kept by the script as a comparing script keeps it; the run and its
# retry as tools/test makes them.
real_ctest=$(PATH=${PATH//"$fakes:"/} command -v ctest) || real_ctest=
project=$scratch/project
mkdir -p "$project"
cat >"$project/two_programs.sh" <<'SCRIPT'
status=0
"$SOURCE_DIR/tools/wine-run" "$BUILD" first.exe || status=1
"$SOURCE_DIR/tools/wine-run" "$BUILD" second.exe >"$BUILD/second.txt" 2>&1 || status=1
exit "$status"
SCRIPT
echo "add_test(Script.Two bash $project/two_programs.sh)" >"$project/CTestTestfile.cmake"

# check_with_ctest LINE WANT_STATUS WANT_OUTPUT ANSWER...: ctest_retrying_wine
# over the real ctest ends with that status and output, the programs' answers
# (first's, second's, and the second run's) all used.
check_with_ctest() {
  local line=$1 want_status=$2 want_output=$3
  shift 3
  printf '%s\n' "$@" >"$scratch/answers"
  rm -rf "$project/Testing" "$scratch/answers.used"
  local status=0 output
  output=$(PATH="$fakes:$PATH" ANSWERS=$scratch/answers SOURCE_DIR=$source_dir BUILD=$scratch/build \
    ctest_retrying_wine "$project/Testing" "$real_ctest" --test-dir "$project" 2>&1) || status=$?
  local what="ctest, answers: $*"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status: $output"
  grep -qxF -- "$want_output" <<<"$output" || fail "$line" "$what" "no line [$want_output] in [$output]"
  [ "$(wc -l <"$scratch/answers.used")" -eq $# ] || fail "$line" "$what" "$(wc -l <"$scratch/answers.used") runs, want $#"
}

if [ -z "$real_ctest" ]; then
  echo "SKIP: no ctest on PATH, so the chain through CTest itself is not run"
else
  check_with_ctest "$LINENO" 1 "failed: Script.Two (no known failure of Wine)" start-failure:1 failed:1
  check_with_ctest "$LINENO" 0 "retried: Script.Two (wine-start-address-conflict)" \
    start-failure:1 passed:0 passed:0 passed:0
  check_with_ctest "$LINENO" 1 "failed: Script.Two (no known failure of Wine)" failed:1 passed:0
fi

[ "$failures" -eq 0 ] || exit 1
echo "wine_retries: ok"
