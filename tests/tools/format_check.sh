#!/usr/bin/env bash
# tools/format in a repository of its own: --check names each tracked C++
# file that differs from .clang-format and fails; tools/format formats it, and
# --check then passes; files git does not track are left alone.
# Usage: format_check.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL (format_check.sh:$1) $2"; failures=$((failures + 1)); }

if ! command -v clang-format-14 >/dev/null; then
  echo "SKIP: no clang-format-14 on this machine (tools/setup installs it)"
  exit 77
fi

repo=$scratch/repo
mkdir -p "$repo/tools/lib" "$repo/src"
cp "$source_dir/tools/format" "$repo/tools/"
cp "$source_dir/tools/lib/cli.bash" "$repo/tools/lib/"
cp "$source_dir/.clang-format" "$repo/"
printf 'int  main( ) {return 0;}\n' >"$repo/src/bad.cpp"
formatted=$'int main() {\n    return 0;\n}'
printf '%s\n' "$formatted" >"$repo/src/good.cpp"
printf 'int  untracked( );\n' >"$repo/src/untracked.h"
git -C "$repo" init -q && git -C "$repo" add tools .clang-format src/bad.cpp src/good.cpp ||
  { echo "cannot make a repository in $repo"; exit 1; }

out=$("$repo/tools/format" --check 2>&1); status=$?
[ "$status" -eq 1 ] || fail "$LINENO" "--check on an unformatted file: exit status $status, want 1"
grep -qx 'unformatted: src/bad.cpp' <<<"$out" || fail "$LINENO" "--check does not name src/bad.cpp: $out"
! grep -q 'good.cpp\|untracked' <<<"$out" || fail "$LINENO" "--check names a file it should not: $out"
grep -qx 'format: these files differ from .clang-format; run ./tools/format to format them' <<<"$out" ||
  fail "$LINENO" "--check does not give the command that formats them: $out"

"$repo/tools/format" || fail "$LINENO" "tools/format: exit status $?, want 0"
[ "$(cat "$repo/src/bad.cpp")" = "$formatted" ] || fail "$LINENO" "not formatted: $(cat "$repo/src/bad.cpp")"
[ "$(cat "$repo/src/untracked.h")" = 'int  untracked( );' ] || fail "$LINENO" "an untracked file was changed"
out=$("$repo/tools/format" --check 2>&1); status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || fail "$LINENO" "--check after formatting: exit status $status, output: $out"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "format_check: ok"
