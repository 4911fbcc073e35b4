#!/usr/bin/env bash
# check_console.sh on a machine without pseudo-terminals: it says so and is
# skipped (status 77, CTest's "Skipped"); any other failure of script(1), or a
# check that failed before the terminal went missing, still fails it. A
# stand-in for script(1) gives the next scripted answer, each a line of
# $ANSWERS: no-terminal, other-error, asks-for-enter (prints what the program
# prints in a console of its own, status 0) or silent (prints nothing,
# status 0).
# Usage: terminal_skip.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin"
cat >"$scratch/bin/script" <<'FAKE'
#!/usr/bin/env bash
answer=$(head -n 1 "$ANSWERS") && sed -i 1d "$ANSWERS"
case "$answer" in
  no-terminal) echo "script: failed to create pseudo-terminal: No such file or directory" >&2; exit 1 ;;
  other-error) echo "script: cannot open /dev/null: Permission denied" >&2; exit 1 ;;
  asks-for-enter) printf '%s\r\n' "usage: stillfront-check [FOLDER]" "Press Enter to close this window." ;;
esac
FAKE
chmod +x "$scratch/bin/script"

fail() { # fail LINE CASE WHAT
  echo "FAIL (terminal_skip.sh:$1) $2: $3"
  failures=$((failures + 1))
}

# check LINE WANT_STATUS WANT_SKIP ANSWER...: check_console.sh, script(1)
# answering so, ends with that status, with a line "SKIP: ..." or without.
check() {
  local line=$1 want_status=$2 want_skip=$3
  shift 3
  printf '%s\n' "$@" >"$scratch/answers"
  local status=0
  PATH="$scratch/bin:$PATH" ANSWERS=$scratch/answers \
    bash "$source_dir/tests/check/check_console.sh" "$scratch/no-such-program" >"$scratch/out" 2>&1 || status=$?
  local what="script(1): $*"
  [ "$status" -eq "$want_status" ] || fail "$line" "$what" "status $status, want $want_status: $(cat "$scratch/out")"
  local skip=no
  ! grep -q '^SKIP: this machine gives no pseudo-terminal, so the program cannot have a console of its own (script: failed to create pseudo-terminal: No such file or directory)$' \
    "$scratch/out" || skip=yes
  [ "$skip" = "$want_skip" ] || fail "$line" "$what" "skip line: $skip, want $want_skip: $(cat "$scratch/out")"
}

check "$LINENO" 77 yes no-terminal
check "$LINENO" 77 yes asks-for-enter no-terminal
check "$LINENO" 1 no other-error other-error
# Started, then no terminal: what ran has failed (it printed nothing).
check "$LINENO" 1 yes silent no-terminal
[ "$failures" -eq 0 ] || exit 1
echo "terminal_skip: ok"
