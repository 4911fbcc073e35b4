# Sourced by the shell tests of the command-line tools: one row of a table is
#   expect NAME STATUS EXPECTED_OUTPUT COMMAND...
# which runs COMMAND and compares its exit status and its whole output
# (standard output, then standard error) with the row's. A failing row names
# itself and its line; `failures` counts them, for the script's exit status.
failures=0

expect() {
  local name=$1 status=$2 expected=$3 row="${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}"
  shift 3
  local output actual
  output=$("$@" 2>&1)
  actual=$?
  if [ "$actual" != "$status" ] || [ "$output" != "$expected" ]; then
    printf 'FAIL %s (%s): status %s (want %s)\n--- got\n%s\n--- want\n%s\n' \
      "$name" "$row" "$actual" "$status" "$output" "$expected"
    failures=$((failures + 1))
  fi
}
