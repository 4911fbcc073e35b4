#!/usr/bin/env bash
# The two archives the windows build makes with CPack: each holds exactly the
# files a player unpacks, byte for byte the ones just built, and each
# README.txt has Windows line ends.
# Usage: archives.sh BUILD_DIR PLUGIN_DLL DEFAULT_TOML CHECK_EXE VERSIONLIB_EXE VERSION
set -uo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n 2,5p "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
if [ $# -ne 6 ]; then
  echo "archives.sh: six arguments needed (see --help)" >&2
  exit 2
fi
build=$1 dll=$2 toml=$3 check=$4 versionlib=$5 version=$6
mod=$build/sfse-stillfront-$version.zip
tools=$build/stillfront-tools-$version.zip
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}

expect_names() { # expect_names ARCHIVE NAME...
  local archive=$1 actual expected
  shift
  actual=$(unzip -Z1 "$archive" 2>&1 | LC_ALL=C sort)
  expected=$(printf '%s\n' "$@")
  [ "$actual" = "$expected" ] ||
    fail "$(basename "$archive") holds
$actual
--- want
$expected"
}

expect_packed() { # expect_packed ARCHIVE NAME FILE
  unzip -p "$1" "$2" | cmp -s - "$3" || fail "$2 in $(basename "$1") is not $3"
}

for archive in "$mod" "$tools"; do
  [ -f "$archive" ] || fail "no archive $archive"
done
if [ "$failures" -eq 0 ]; then
  expect_names "$mod" Data/ Data/SFSE/ Data/SFSE/Plugins/ Data/SFSE/Plugins/sfse-stillfront.dll \
    Data/SFSE/Plugins/sfse-stillfront.toml README.txt
  expect_packed "$mod" Data/SFSE/Plugins/sfse-stillfront.dll "$dll"
  expect_packed "$mod" Data/SFSE/Plugins/sfse-stillfront.toml "$toml"

  expect_names "$tools" README.txt stillfront-check.exe versionlib.exe
  expect_packed "$tools" stillfront-check.exe "$check"
  expect_packed "$tools" versionlib.exe "$versionlib"
  readme=$(mktemp)
  trap 'rm -f "$readme"' EXIT
  expect_readme() { # expect_readme ARCHIVE FIRST_LINE
    unzip -p "$1" README.txt >"$readme"
    [ "$(head -n 1 "$readme")" = "$2"$'\r' ] ||
      fail "README.txt of $(basename "$1") does not start with '$2'"
    # Every line, the last one too, ends in CR LF, and no CR stands anywhere else.
    [ "$(tail -c 2 "$readme" | od -An -c | tr -d ' ')" = '\r\n' ] ||
      fail "README.txt of $(basename "$1") does not end in CR LF"
    tr -d '\r' <"$readme" | sed 's/$/\r/' | cmp -s - "$readme" ||
      fail "README.txt of $(basename "$1") has lines without CR LF"
  }
  expect_readme "$tools" "stillfront tools $version"
  expect_readme "$mod" "stillfront $version"
fi

exit $((failures > 0))
