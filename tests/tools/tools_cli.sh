#!/usr/bin/env bash
# Every script in tools/ (and tests/game/bench-load): --help prints a usage to
# standard output with exit status 0; a bad argument prints one line, the
# script's name and the reason, to standard error with exit status 2 and
# nothing else. Usage: tools_cli.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { # fail LINE SCRIPT WHAT
  echo "FAIL (tools_cli.sh:$1) $2: $3"
  failures=$((failures + 1))
}

# run SCRIPT ARGS...: status in $status, outputs in $scratch/out and err.
run() {
  status=0
  timeout 20 "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
}

expect_help() { # expect_help LINE SCRIPT
  run "$2" --help
  [ "$status" -eq 0 ] || fail "$1" "$2 --help" "exit status $status, want 0"
  head -n 1 "$scratch/out" | grep -q "^usage: $2" ||
    fail "$1" "$2 --help" "does not start with 'usage: $2': $(head -n 1 "$scratch/out")"
}

covered=()
expect_refusal() { # expect_refusal LINE SCRIPT ARGS...
  local line=$1 script=$2
  shift 2
  covered+=("$script")
  run "$script" "$@"
  local what="$script $*"
  [ "$status" -eq 2 ] || fail "$line" "$what" "exit status $status, want 2"
  [ ! -s "$scratch/out" ] || fail "$line" "$what" "wrote to standard output: $(head -n 1 "$scratch/out")"
  [ "$(wc -l < "$scratch/err")" -eq 1 ] ||
    fail "$line" "$what" "want one line on standard error, got: $(cat "$scratch/err")"
  grep -q "^$(basename "$script"): ." "$scratch/err" ||
    fail "$line" "$what" "the line does not start with the script's name: $(head -n 1 "$scratch/err")"
}

scripts=(tests/game/bench-load)
for file in tools/*; do
  [ -f "$file" ] && [ -x "$file" ] && scripts+=("$file")
done
for script in "${scripts[@]}"; do
  expect_help "$LINENO" "$script"
done

expect_refusal "$LINENO" tools/setup --bogus
expect_refusal "$LINENO" tools/setup --fresh-check extra
expect_refusal "$LINENO" tools/test --bogus
expect_refusal "$LINENO" tools/demo --config
expect_refusal "$LINENO" tools/demo --config "$scratch/missing.toml"
expect_refusal "$LINENO" tools/demo --bogus
expect_refusal "$LINENO" tools/demo --scenario
expect_refusal "$LINENO" tools/demo --scenario no-such-scenario
expect_refusal "$LINENO" tools/demo --scenario missing-library --config tools/demo
expect_refusal "$LINENO" tools/demo --prebuilt "$scratch/missing-build"
expect_refusal "$LINENO" tools/bench --bogus
expect_refusal "$LINENO" tools/bench --benchmark_filtr=decode
expect_refusal "$LINENO" tools/repro-check --bogus
expect_refusal "$LINENO" tools/repro-check --jobs
expect_refusal "$LINENO" tools/repro-check --jobs 0
expect_refusal "$LINENO" tools/repro-check --keep --jobs four
expect_refusal "$LINENO" tools/fuzz
expect_refusal "$LINENO" tools/fuzz 10s
expect_refusal "$LINENO" tools/fuzz 10 no_such_harness
expect_refusal "$LINENO" tools/wine-run
expect_refusal "$LINENO" tools/wine-run "$scratch/missing-build" program.exe
expect_refusal "$LINENO" tools/fresh-check --cpus
expect_refusal "$LINENO" tools/fresh-check --bogus
expect_refusal "$LINENO" tools/format --bogus
expect_refusal "$LINENO" tools/format --check extra
expect_refusal "$LINENO" tests/game/bench-load --bogus

# The demo's scenarios: --list names each, one a line with what it shows.
run tools/demo --list
[ "$status" -eq 0 ] || fail "$LINENO" "tools/demo --list" "exit status $status, want 0"
for name in missing-library wrong-version damaged-library bad-custom-config master-off detailed-log; do
  grep -Eq "^$name +[^ ]" "$scratch/out" || fail "$LINENO" "tools/demo --list" "no line for $name: $(cat "$scratch/out")"
done

for script in "${scripts[@]}"; do
  [[ " ${covered[*]} " == *" $script "* ]] || fail "$LINENO" "$script" "no bad-argument case here"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "tools_cli: ok"
