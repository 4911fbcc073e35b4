#!/usr/bin/env bash
# tools/demo's scenarios against a built windows tree, as it is (--prebuilt):
# a stop at start shows the box's text and exit code 1 and the check tool's
# "would stop" line; a start without changes, the check tool's "would start
# without changes" line; the detailed log shows its lines. Usage:
# demo_scenarios.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build_dir=$(realpath "$2")
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { # fail LINE WHAT
  echo "FAIL (demo_scenarios.sh:$1) $2"
  failures=$((failures + 1))
}

# demo SCENARIO: the demo's output in $scratch/out, its exit status in $status.
demo() {
  status=0
  "$source_dir/tools/demo" --prebuilt "$build_dir" --scenario "$1" >"$scratch/out" 2>&1 </dev/null || status=$?
  cp "$scratch/out" "$build_dir/demo-$1.txt" # for a look after a failure
}

expect_status() { # expect_status LINE WANT
  [ "$status" -eq "$2" ] || fail "$1" "exit status $status, want $2 (output: $build_dir/demo-$scenario.txt)"
}

expect_line() { # expect_line LINE TEXT: TEXT is one whole line of the output
  grep -Fxq -- "$2" "$scratch/out" || fail "$1" "$scenario: no line '$2' (output: $build_dir/demo-$scenario.txt)"
}

expect_every_element_removed() { # expect_every_element_removed LINE: the verdict says N of N
  grep -Eq '^  verdict: the game starts and the plugin removes ([0-9]+) of \1 elements$' "$scratch/out" ||
    fail "$1" "$scenario: no verdict that the plugin removes every element (output: $build_dir/demo-$scenario.txt)"
}

expect_line_ending() { # expect_line_ending LINE TEXT
  awk -v text="$2" 'substr($0, length($0) - length(text) + 1) == text { found = 1 } END { exit !found }' \
    "$scratch/out" || fail "$1" "$scenario: no line ending in '$2' (output: $build_dir/demo-$scenario.txt)"
}

demo_folder="Z:${build_dir//\//\\}\\demo"
library="$demo_folder\\Data\\SFSE\\Plugins\\versionlib-1-7-23-0-1.bin"

scenario=missing-library
demo "$scenario"
expect_status "$LINENO" 1
expect_line "$LINENO" '  a message box captioned "sfse-stillfront.dll":'
expect_line_ending "$LINENO" '): Failed to find address library file: '
expect_line "$LINENO" "    $library"
expect_line "$LINENO" "  the game ended with exit code 1"
expect_line "$LINENO" "  (none)"
expect_line "$LINENO" "  would stop: Failed to find address library file: / $library"
expect_line "$LINENO" "  (exit code 1)"

scenario=keep-playing
demo "$scenario"
expect_status "$LINENO" 0
expect_line "$LINENO" "  uMainMenuDelayBeforeAllowSkip:General:   5000 -> 5000"
expect_line "$LINENO" "  would start without changes: Failed to find address library file: / $library"
expect_line "$LINENO" "  (exit code 3)"

scenario=detailed-log
demo "$scenario"
expect_status "$LINENO" 0
expect_line "$LINENO" "  uMainMenuDelayBeforeAllowSkip:General:   5000 -> 0"
expect_line_ending "$LINENO" "[I] Log.Detailed = true (from data/sfse/plugins/sfse-stillfront_custom.toml): the detailed log is on"
expect_line_ending "$LINENO" "[I] main menu: GameLogo_mc moved out of view"
[ "$(grep -c 'main menu: GameLogo_mc moved out of view$' "$scratch/out")" -eq 1 ] ||
  fail "$LINENO" "$scenario: the log is shown more than once (output: $build_dir/demo-$scenario.txt)"
expect_line "$LINENO" "  plugin: active"
expect_line "$LINENO" "  skip delay: removed (MainMenu.UI.Delay = false in $demo_folder\\Data\\SFSE\\Plugins\\sfse-stillfront.toml)"
expect_every_element_removed "$LINENO"
expect_line "$LINENO" "  (exit code 0)"

scenario=check-from-plugins-folder
demo "$scenario"
expect_status "$LINENO" 0
expect_line "$LINENO" "==> stillfront-check in Data/SFSE/Plugins"
expect_line "$LINENO" "  game folder: $demo_folder (above $demo_folder\\Data\\SFSE\\Plugins)"
expect_every_element_removed "$LINENO"

scenario=custom-file-utf16
demo "$scenario"
expect_status "$LINENO" 0
expect_line "$LINENO" "  bPreloadIntroSequence:General:           true -> false"
expect_line "$LINENO" "  config: $demo_folder\\Data\\SFSE\\Plugins\\sfse-stillfront_custom.toml (data/sfse/plugins/sfse-stillfront_custom.toml): saved as UTF-16, not UTF-8; every key of this file is ignored"
expect_line "$LINENO" "  fix: $demo_folder\\Data\\SFSE\\Plugins\\sfse-stillfront_custom.toml: open it in Notepad, choose File > Save As, set Encoding to UTF-8 and save it"

scenario=library-second-download
demo "$scenario"
expect_status "$LINENO" 1
expect_line "$LINENO" "  library: beside it: versionlib-1-7-23-0-1 (1).bin: a second download's name"
expect_line "$LINENO" "  verdict: the game stops at start: no address library for this game version"
expect_line "$LINENO" "  fix: rename $demo_folder\\Data\\SFSE\\Plugins\\versionlib-1-7-23-0-1 (1).bin to versionlib-1-7-23-0-1.bin"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "demo_scenarios: ok"
