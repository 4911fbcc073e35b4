#!/usr/bin/env bash
# The two archives the windows build makes with CPack: each holds exactly the
# files a player unpacks, byte for byte the ones just built, each README.txt
# has Windows line ends and no Markdown left from the players' guide it is
# made from, each LICENSE.txt is LICENSE with them, and each changelog opens
# on the version packed.
# Usage: archives.sh BUILD_DIR PLUGIN_DLL DEFAULT_TOML CHECK_EXE VERSIONLIB_EXE VERSION LICENSE
set -uo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n 2,5p "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
if [ $# -ne 7 ]; then
  echo "archives.sh: seven arguments needed (see --help)" >&2
  exit 2
fi
build=$1 dll=$2 toml=$3 check=$4 versionlib=$5 version=$6 license=$7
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

# Every line of the text file, the last one too, ends in CR LF, and no CR
# stands anywhere else.
expect_crlf() { # expect_crlf NAME FILE
  [ "$(tail -c 2 "$2" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$1 does not end in CR LF"
  tr -d '\r' <"$2" | sed 's/$/\r/' | cmp -s - "$2" || fail "$1 has lines without CR LF"
}

source "$(dirname "$0")/plain_readme.bash"
expect_plain() { # expect_plain NAME FILE
  local markdown
  markdown=$(markdown_left "$2")
  [ -z "$markdown" ] || fail "$1 holds Markdown:
$markdown"
}

expect_license() { # expect_license ARCHIVE NAME
  unzip -p "$1" "$2" >"$scratch/license"
  expect_crlf "$2 in $(basename "$1")" "$scratch/license"
  tr -d '\r' <"$scratch/license" | cmp -s - "$license" || fail "$2 in $(basename "$1") is not $license"
}

# The changelog, with Windows line ends, opens on the section of the version
# packed: a release whose changes were not written down fails here.
expect_changelog() { # expect_changelog ARCHIVE NAME
  unzip -p "$1" "$2" >"$scratch/changelog"
  expect_crlf "$2 in $(basename "$1")" "$scratch/changelog"
  [ "$(grep -m 1 '^## ' "$scratch/changelog" | tr -d '\r')" = "## $version" ] ||
    fail "$2 in $(basename "$1") does not open on the section '## $version'"
}

for archive in "$mod" "$tools"; do
  [ -f "$archive" ] || fail "no archive $archive"
done
if [ "$failures" -eq 0 ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  expect_names "$mod" Data/ Data/SFSE/ Data/SFSE/Plugins/ Data/SFSE/Plugins/sfse-stillfront-CHANGELOG.txt \
    Data/SFSE/Plugins/sfse-stillfront-LICENSE.txt Data/SFSE/Plugins/sfse-stillfront.dll \
    Data/SFSE/Plugins/sfse-stillfront.toml README.txt
  expect_packed "$mod" Data/SFSE/Plugins/sfse-stillfront.dll "$dll"
  expect_packed "$mod" Data/SFSE/Plugins/sfse-stillfront.toml "$toml"
  expect_license "$mod" Data/SFSE/Plugins/sfse-stillfront-LICENSE.txt
  expect_changelog "$mod" Data/SFSE/Plugins/sfse-stillfront-CHANGELOG.txt

  expect_names "$tools" CHANGELOG.txt LICENSE.txt README.txt stillfront-check.exe versionlib.exe
  expect_packed "$tools" stillfront-check.exe "$check"
  expect_packed "$tools" versionlib.exe "$versionlib"
  expect_license "$tools" LICENSE.txt
  expect_changelog "$tools" CHANGELOG.txt
  expect_readme() { # expect_readme ARCHIVE FIRST_LINE
    local readme=$scratch/README.txt
    unzip -p "$1" README.txt >"$readme"
    [ "$(head -n 1 "$readme")" = "$2"$'\r' ] ||
      fail "README.txt of $(basename "$1") does not start with '$2'"
    expect_crlf "README.txt of $(basename "$1")" "$readme"
    expect_plain "README.txt of $(basename "$1")" "$readme"
  }
  expect_readme "$tools" "stillfront tools $version"
  expect_readme "$mod" "stillfront $version"
fi

exit $((failures > 0))
