#!/usr/bin/env bash
# stillfront-check's wait in a console of its own: started alone in a console
# (a terminal here, as a double-click gives one on Windows), it says "Press
# Enter to close this window." and ends at the Enter key, after a bad
# argument's line as after a report; with its output redirected it never
# waits. Enter is sent until the program ends, since a
# console made for a program drops what was typed before it started. A machine
# with no pseudo-terminal to give (script(1): "failed to create
# pseudo-terminal") cannot run the test: it says so and exits with status 77,
# which CTest shows as skipped.
# Usage: check_console.sh CHECK RUNNER...
set -uo pipefail
check=$1
shift
failures=0
fail() { echo "FAIL (check_console.sh:$1) $2"; failures=$((failures + 1)); }

scratch=$(mktemp)
errors=$(mktemp)
# script(1) hands its command to sh, which may not read bash's quoting of a
# path that is not ASCII ($'...', as bash writes it without a UTF-8 locale):
# the command line goes into a bash script of its own, at a path mktemp made.
runner=$(mktemp)
trap 'rm -f "$scratch" "$errors" "$runner"' EXIT
{
  printf 'exec'
  printf ' %q' "$@" "$check" --help
  printf '\n'
} >"$runner"
command="bash $runner"

# skip_without_terminal STATUS: after a run of script(1) that ended with
# STATUS, what it said in $errors. A pseudo-terminal it could not create is the
# machine's: the test stops, skipped, unless a check has failed already.
skip_without_terminal() {
  if [ "$1" -ne 0 ] && grep -q '^script: failed to create pseudo-terminal' "$errors"; then
    echo "SKIP: this machine gives no pseudo-terminal, so the program cannot have a console of its own ($(head -n 1 "$errors"))"
    exit $((failures > 0 ? 1 : 77))
  fi
  cat "$errors" >&2
}

(while sleep 0.5; do printf '\r'; done) | timeout 120 script -qec "$command" /dev/null >"$scratch" 2>"$errors"
status=${PIPESTATUS[1]}
skip_without_terminal "$status"
output=$(tr -d '\r' <"$scratch")
[ "$status" -eq 0 ] || fail "$LINENO" "in a console of its own: exit status $status, want 0"
grep -q "Press Enter to close this window\.$" <<<"$output" ||
  fail "$LINENO" "in a console of its own: no line 'Press Enter to close this window.': $output"

# A bad argument's line waits too: dropped on the program, a file it cannot
# use would otherwise flash past.
{
  printf 'exec'
  printf ' %q' "$@" "$check" --bogus
  printf '\n'
} >"$runner.bad"
trap 'rm -f "$scratch" "$errors" "$runner" "$runner.bad"' EXIT
(while sleep 0.5; do printf '\r'; done) | timeout 120 script -qec "bash $runner.bad" /dev/null >"$scratch" 2>"$errors"
status=${PIPESTATUS[1]}
skip_without_terminal "$status"
output=$(tr -d '\r' <"$scratch")
[ "$status" -eq 2 ] || fail "$LINENO" "a bad argument in a console of its own: exit status $status, want 2"
# Wine's console wraps the line at its width and adds its escape sequences.
grep -Fq "stillfront-check: unknown option '--bogus'" <<<"$output" ||
  fail "$LINENO" "a bad argument in a console of its own: no line for it: $output"
grep -q "Press Enter to close this window\.$" <<<"$output" ||
  fail "$LINENO" "a bad argument in a console of its own: no line 'Press Enter to close this window.': $output"

timeout 120 script -qec "$command >$(printf '%q' "$scratch")" /dev/null </dev/null >/dev/null 2>"$errors"
status=$?
skip_without_terminal "$status"
[ "$status" -eq 0 ] || fail "$LINENO" "redirected: exit status $status, want 0 (it waits?)"
! grep -q "Press Enter" "$scratch" || fail "$LINENO" "redirected: it asks for Enter"
grep -q "^usage: stillfront-check" "$scratch" || fail "$LINENO" "redirected: no usage: $(cat "$scratch")"

exit $((failures > 0))
