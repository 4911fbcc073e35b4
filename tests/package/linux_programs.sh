#!/usr/bin/env bash
# The Linux archive of the native release build: it holds exactly the two
# shipped programs, run bits kept, README.txt with Linux line ends (and no
# Markdown left from the players' guide it is made from) and
# LICENSE.txt, the repository's LICENSE byte for byte; each
# program, unpacked, runs; each is an x86-64 program that needs no shared
# library but glibc's own files (libc.so.6, libm.so.6 and the loader
# ld-linux-x86-64.so.2, on every glibc system; nothing of the C++ run time or
# libgcc) and carries no path of the builder's. Prints what each needs,
#   linux_programs: PROGRAM needs LIBRARY... | nothing
#   linux_programs: PROGRAM glibc GLIBC_X.Y | none   (its highest symbol version)
#   linux_programs: PROGRAM kernel X.Y.Z             (its ABI note's oldest Linux)
# and checks that README.txt names the oldest system they run on.
# Usage: linux_programs.sh ARCHIVE CHECK VERSIONLIB VERSION SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../../tools/lib/cli.bash"
source "$(dirname "$0")/plain_readme.bash"
case "${1-}" in
  -h | --help) cli_usage; exit 0 ;;
esac
[ $# -eq 5 ] || cli_bad_argument "five arguments needed"
archive=$1 check=$2 versionlib=$3 version=$4 source_dir=$5
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ -f "$archive" ] || { fail "no archive $archive"; exit 1; }

# Names and modes; the times are repro-check's.
actual=$(tar -tvzf "$archive" | awk '{ print $1, $6 }' | LC_ALL=C sort -k 2)
expected="-rw-r--r-- CHANGELOG.txt
-rw-r--r-- LICENSE.txt
-rw-r--r-- README.txt
-rwxr-xr-x stillfront-check
-rwxr-xr-x versionlib"
[ "$actual" = "$expected" ] || fail "$(basename "$archive") holds
$actual
--- want
$expected"

tar -xzf "$archive" -C "$scratch"
readme=$scratch/README.txt
for program in "$check" "$versionlib"; do
  name=$(basename "$program")
  cmp -s "$scratch/$name" "$program" || fail "$name in $(basename "$archive") is not $program"
  (cd "$scratch" && "./$name" --help >/dev/null 2>&1) || fail "$name from the archive does not run (--help)"

  readelf -h "$program" | grep -Eq '^ *Machine: +Advanced Micro Devices X86-64$' || fail "$name is not an x86-64 program"
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
  echo "linux_programs: $name needs ${needed:-nothing}"
  for library in $needed; do
    case "$library" in
      libc.so.6 | libm.so.6 | ld-linux-x86-64.so.2) ;;
      *) fail "$name needs $library, which is not glibc's" ;;
    esac
  done
  ! readelf -d "$program" | grep -Eq '\((RPATH|RUNPATH)\)' || fail "$name searches libraries in a folder of its own"

  versions=$(objdump -T "$program" 2>/dev/null | grep -Eo '\((GLIBC|GLIBCXX|CXXABI|GCC)_[0-9.]+\)' | tr -d '()' | sort -uV)
  ! grep -Ev '^GLIBC_' <<<"$versions" | grep -q . ||
    fail "$name needs the shared C++ run time or libgcc: $(grep -Ev '^GLIBC_' <<<"$versions" | tr '\n' ' ')"
  glibc=$(grep -E '^GLIBC_' <<<"$versions" | tail -n 1)
  echo "linux_programs: $name glibc ${glibc:-none}"
  kernel=$(readelf -n "$program" | sed -n 's/.*OS: Linux, ABI: \([0-9.]*\)$/\1/p')
  echo "linux_programs: $name kernel ${kernel:-unknown}"

  # The README names the oldest system: a glibc when the program needs one,
  # else the kernel (Linux X.Y) of its ABI note.
  if [ -n "$glibc" ]; then
    grep -Fq "glibc ${glibc#GLIBC_} or newer" "$readme" || fail "README.txt does not name glibc ${glibc#GLIBC_}"
  else
    grep -Fq "from Linux ${kernel%.*} " "$readme" || fail "README.txt does not name Linux ${kernel%.*}"
  fi
  # A path of the builder's (file-prefix-map keeps them out).
  ! grep -Fq "$source_dir" "$program" || fail "$name holds the source folder's path $source_dir"
done

[ "$(head -n 1 "$readme")" = "stillfront tools $version for Linux" ] ||
  fail "README.txt does not start with the tools' name and version"
! grep -q $'\r' "$readme" || fail "README.txt has a CR (it wants Linux line ends)"
markdown=$(markdown_left "$readme")
[ -z "$markdown" ] || fail "README.txt holds Markdown:
$markdown"
[ "$(tail -c 1 "$readme" | od -An -c | tr -d ' ')" = '\n' ] || fail "README.txt does not end in a line end"
cmp -s "$scratch/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt in $(basename "$archive") is not $source_dir/LICENSE"

exit $((failures > 0))
