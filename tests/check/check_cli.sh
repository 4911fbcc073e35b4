#!/usr/bin/env bash
# stillfront-check natively on game folders made here: a stand-in
# Starfield.exe (a small PE image of game version 1.7.23.0), the script
# extender's files, the plugin's DLL (a stand-in laid out as the real one)
# and libraries packed by versionlib.
# Usage: check_cli.sh CHECK VERSIONLIB GAME_EXE WORKDIR PLUGIN_DLL GAME_IDS
# (GAME_IDS: write_game_ids, which writes the library's entries the game
# holds for the plugin, and counts the elements it holds for it)
set -uo pipefail
check=$1
versionlib=$2
game_exe=$3
work=$4
plugin_dll=$5
game_ids=$6
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
# The log's last-written time is shown in local time; the home folder,
# which the report hides, is nowhere near the test's folders but where a row
# sets it.
export TZ=UTC HOME=/nonexistent

game=$PWD/game
plugins=$game/Data/SFSE/Plugins
library=$plugins/versionlib-1-7-23-0-1.bin
dll=$plugins/sfse-stillfront.dll
# The archive's layout: the configuration beside the DLL, in any letter case.
config=$plugins
mkdir -p "$plugins" docs
cp "$game_exe" "$game/Starfield.exe"
# The extender's loader and runtime as Windows loads them: a program and a DLL for x64.
cp "$game_exe" "$game/sfse_loader.exe"
cp "$plugin_dll" "$game/sfse_1_7_23.dll"
cp "$plugin_dll" "$dll"
extender="extender: sfse_loader.exe and sfse_1_7_23.dll; the game must be started through sfse_loader.exe (or the mod manager's launcher for it)"

expect usage 0 "$("$check" --help)" "$check" --help
expect bad-option 2 "stillfront-check: unknown option '--bogus'; run stillfront-check --help for the options it takes" "$check" --bogus
expect two-folders 2 "stillfront-check: one game folder at a time: run stillfront-check once for each of $game, $game" "$check" "$game" "$game"
expect not-a-folder 2 "stillfront-check: $PWD/nothing is not a folder; give the game's folder (the one that holds Starfield.exe), in quotes if its name has spaces" "$check" "$PWD/nothing"
expect spaces-not-quoted 2 "stillfront-check: $PWD/my game is not a folder; a folder whose name has spaces goes in quotes: stillfront-check \"$PWD/my game\"" "$check" "$PWD/my" game
touch a-file
# A file given (Starfield.exe, say) means its folder.
expect file-for-its-folder 3 "$(printf 'game: not found: no Starfield.exe in %s or any folder above it' "$PWD")" \
  bash -c '"$0" --full-paths "$1" | grep "^game: "; exit "${PIPESTATUS[0]}"' "$check" "$PWD/a-file"
expect exe-for-its-folder 1 "game folder: $game" \
  bash -c '"$0" --full-paths "$1" | grep "^game folder: "; exit "${PIPESTATUS[0]}"' "$check" "$game/Starfield.exe"
expect documents-without-folder 2 "stillfront-check: --documents needs a folder after it: the Documents folder that holds My Games/Starfield, in quotes if its name has spaces" "$check" "$game" --documents
expect single-dash-option 2 "stillfront-check: unknown option '-x'; run stillfront-check --help for the options it takes" "$check" -x
mkdir -p "$PWD/Größe"
expect non-ascii-folder 3 "game: not found: no Starfield.exe in $PWD/Größe or any folder above it
verdict: nothing checked: no game in this folder or above it
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media)" \
  "$check" --full-paths "$PWD/Größe"

expect missing-library 1 "game folder: $game
game: 1.7.23.0 Microsoft Store
$extender
dll: $dll
library: $library: missing
plugin: ends the game at start
would stop: Failed to find address library file: / $library
log: none found: no Documents folder of this user (give --documents DIR)
verdict: the game stops at start: no address library for this game version
fix: download the address library for game version 1.7.23.0 (Microsoft Store) and put versionlib-1-7-23-0-1.bin into $plugins" "$check" --full-paths "$game"
# A link at the DLL's place is there, even one that leads nowhere: not
# missing, but a DLL the script extender cannot load.
mv "$dll" "$dll.away" && ln -s nowhere.dll "$dll"
expect dll-broken-link 3 "dll: $dll
dll: $dll: cannot be read (no such file); the script extender cannot load it as this plugin" \
  bash -c '"$0" --full-paths "$1" | grep "^dll"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$dll" && mv "$dll.away" "$dll"
mkdir "$library"
expect library-is-a-folder 1 "library: $library: a folder, not a file
would stop: failed to open address library file" \
  bash -c '"$0" --full-paths "$1" | grep -E "^(library|would stop)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rmdir "$library"
# A path that is there but cannot be examined (here a link loop) is no missing file.
ln -s "$library" "$library"
expect library-link-loop 1 "library: $library: cannot be opened (not readable (Too many levels of symbolic links))
would stop: failed to open address library file" \
  bash -c '"$0" --full-paths "$1" | grep -E "^(library|would stop)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$library"
# A named pipe at the library's place is not opened, where it would wait for a writer.
mkfifo "$library"
expect library-is-a-pipe 1 "library: $library: cannot be opened (is a named pipe, not a file)
would stop: failed to open address library file" \
  timeout 20 bash -c '"$0" --full-paths "$1" | grep -E "^(library|would stop)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$library"
# A zero-byte library, what a failed download leaves, is read to its end.
: > "$library"
expect empty-library 1 "library: $library: damaged: cut short in the header at byte 0" \
  timeout 20 bash -c '"$0" --full-paths "$1" | grep "^library"; exit "${PIPESTATUS[0]}"' "$check" "$game"

"$game_ids" ids.txt || exit 2
# The counts the report states, from the same table as the game's entries.
entries=$(wc -l < ids.txt)
elements=$("$game_ids" --elements) || exit 2
# The report's line of each element: the intro kept by the file below, every
# other one removed by its fallback.
intro_kept="intro: kept (MainMenu.UI.Intro = true in $config/sfse-stillfront.toml)"
element_lines=$("$game_ids" --element-names | while IFS= read -r name; do
  if [ "$name" = intro ]; then echo "$intro_kept"; else echo "$name: removed (fallback)"; fi
done) || exit 2
grep -qxF "$intro_kept" <<<"$element_lines" || { echo "FAIL write_game_ids names no intro"; exit 1; }
"$versionlib" pack ids.txt "$library" --version 1.7.23.0 >/dev/null
printf '[MainMenu.UI]\nDealy = true\nIntro = true\n[UI]\nIntro = true\n' > "$config/sfse-stillfront.toml"
logs="docs/My Games/Starfield/SFSE/Logs"
mkdir -p "$logs"
# The plugin's version as its record names it and its log's start-up line
# writes it.
plugin_version=$(perl -0777 -ne 'if (/\x01\x00\x00\x00(....)stillfront\x00/s) { my $p = unpack("V", $1);
  printf "%d.%d.%d.%d", $p >> 24, ($p >> 16) & 0xFF, ($p >> 4) & 0xFFF, $p & 0xF }' "$dll")
[ -n "$plugin_version" ] || { echo "FAIL no version record in $dll"; exit 1; }
# The log of a start with the files as they are now: written after them.
write_log() {
  find "$game" -type f -exec touch -d '2026-12-30 21:00:00' {} +
  printf '[12:00:00.000] [ 1 ] [I] stillfront v%s\r\n' "$plugin_version" > "$logs/stillfront.log"
  touch -d '2026-12-30 21:04:11' "$logs/stillfront.log"
}
write_log
expect good-library 0 "game folder: $game
game: 1.7.23.0 Microsoft Store
$extender
dll: $dll
library: $library: ok, $entries entries
config: $config/sfse-stillfront.toml (data/sfse/plugins/sfse-stillfront.toml): ok
config: $config/sfse-stillfront_custom.toml (data/sfse/plugins/sfse-stillfront_custom.toml): not present
warning: $config/sfse-stillfront.toml:2: MainMenu.UI.Dealy is not read: did you mean MainMenu.UI.Delay?
warning: $config/sfse-stillfront.toml:5: UI.Intro is not read: did you mean MainMenu.UI.Intro?
plugin: active
$element_lines
log: $PWD/$logs/stillfront.log
log written: 2026-12-30 21:04:11
  [12:00:00.000] [ 1 ] [I] stillfront v$plugin_version
verdict: the game starts and the plugin removes $((elements - 1)) of $elements elements
fix: correct line 2 of $config/sfse-stillfront.toml, as its warning says
fix: correct line 5 of $config/sfse-stillfront.toml, as its warning says" "$check" --full-paths --documents docs "$game"
expect good-library-in-its-folder 0 "$(cd "$game" && "$check" --full-paths --documents ../docs)" "$check" --full-paths --documents docs "$game"
# Started below the game's folder (a double-click in Data/SFSE/Plugins), the
# check walks up to it; the plugin reads its files relative to that folder.
expect started-in-plugins 0 "$(cd "$game" && "$check" --full-paths --documents ../docs | sed "1s|\$| (above $plugins)|")" \
  bash -c 'cd "$1" && "$0" --full-paths --documents ../../../../docs' "$check" "$plugins"
expect documents-not-there 0 "log: none found: $PWD/nodocs: no such folder (given to --documents)" \
  bash -c '"$0" --full-paths --documents nodocs "$1" | grep "^log"; exit "${PIPESTATUS[0]}"' "$check" "$game"
# Stepping aside, the plugin opens its log: no note that the start writes none.
mv "$library" "$library.away"
printf '[MainMenu]\nStopGameIfUnsupported = false\n' > "$config/sfse-stillfront_custom.toml"
write_log
expect steps-aside-writes-its-log 3 "would start without changes: Failed to find address library file: / $library
log: $PWD/$logs/stillfront.log
log written: 2026-12-30 21:04:11
  [12:00:00.000] [ 1 ] [I] stillfront v$plugin_version" \
  bash -c '"$0" --full-paths --documents docs "$1" | grep -E "^(would|log|  )"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$config/sfse-stillfront_custom.toml"
mv "$library.away" "$library"
# A documents folder where the plugin has written no log yet: where it looked.
mkdir -p fresh-docs
# The Documents are only looked at: whether the plugin may write there is
# asked without making a file, even for a moment (the folder's time would show it).
untouched=$(stat -c %y fresh-docs)
expect documents-left-alone 0 "$untouched" \
  bash -c '"$0" --documents fresh-docs "$1" >/dev/null && stat -c %y fresh-docs' "$check" "$game"
expect documents-without-log 0 "log: none yet in $PWD/fresh-docs/My Games/Starfield/SFSE/Logs: the plugin writes it when the game starts with it through the script extender" \
  bash -c '"$0" --full-paths --documents fresh-docs "$1" | grep "^log"; exit "${PIPESTATUS[0]}"' "$check" "$game"

# What the plugin does not read as its custom file, nor wait for: a named
# pipe there, and a key of too many parts (an error with no line to name).
# Each fix done, the tool runs again.
custom=$config/sfse-stillfront_custom.toml
config_lines() { timeout 20 "$check" --full-paths --documents docs "$game" | grep -E "^(config|fix)" | grep -v "as its warning says" | grep -v "/sfse-stillfront.toml"; exit "${PIPESTATUS[0]}"; }
export -f config_lines
export check game
mkfifo "$custom"
expect config-is-a-pipe 0 "config: $custom (data/sfse/plugins/sfse-stillfront_custom.toml): cannot be read (is a named pipe, not a file); every key of this file is ignored
fix: delete $custom (a file of that name belongs there)" \
  bash -c config_lines
rm "$custom"
expect config-pipe-deleted 0 "config: $custom (data/sfse/plugins/sfse-stillfront_custom.toml): not present" \
  bash -c config_lines
printf '[MainMenu.UI]\n%s = true\n' "$(printf 'a.%.0s' $(seq 300))a" > "$custom"
expect config-error-without-line 0 "config: $custom (data/sfse/plugins/sfse-stillfront_custom.toml): error: a key has more than 256 parts; every key of this file is ignored
fix: correct \"a key has more than 256 parts\" in $custom (each key is written Name = true or Name = false)" \
  bash -c config_lines
printf '[MainMenu.UI]\nIntro = true\n' > "$custom"
expect config-error-corrected 0 "config: $custom (data/sfse/plugins/sfse-stillfront_custom.toml): ok" \
  bash -c config_lines
rm "$custom"
# A named pipe at the log's name: not waited for; said, with the fix, which done leaves no log.
rm "$logs/stillfront.log" && mkfifo "$logs/stillfront.log"
expect log-is-a-pipe 0 "log: $PWD/$logs/stillfront.log: is a named pipe, not a file, so the plugin writes no log
log: none yet in $PWD/$logs: the plugin writes it when the game starts with it through the script extender
fix: delete $PWD/$logs/stillfront.log (the plugin writes its log file there)" \
  timeout 20 bash -c '"$0" --full-paths --documents docs "$1" | grep -E "^(log|fix)" | grep -v "as its warning says"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$logs/stillfront.log"
expect log-pipe-deleted 0 "log: none yet in $PWD/$logs: the plugin writes it when the game starts with it through the script extender" \
  timeout 20 bash -c '"$0" --full-paths --documents docs "$1" | grep -E "^(log|fix)" | grep -v "as its warning says"; exit "${PIPESTATUS[0]}"' "$check" "$game"
write_log

# The image's size (SizeOfImage, at byte 144 of this executable, little-endian)
# set to the offset of the library's last entry: that entry lies just outside
# it, and with every element but the intro removed here, every ID is used.
read -r last_id last_offset < <(tail -n 1 ids.txt)
printf "$(printf '\\x%02x' $((last_offset & 0xFF)) $((last_offset >> 8 & 0xFF)) \
  $((last_offset >> 16 & 0xFF)) $((last_offset >> 24 & 0xFF)))" |
  dd of="$game/Starfield.exe" bs=1 seek=144 conv=notrunc status=none
expect offset-outside-image 1 "library: $library: address library ID $last_id has offset $last_offset outside the game's image of $last_offset bytes
would stop: address library ID $last_id has offset $last_offset outside the game's image of $last_offset bytes" \
  bash -c '"$0" --full-paths "$1" | grep -E "^(library|would stop)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
cp "$game_exe" "$game/Starfield.exe"

# What keeps the plugin from running at all: no game, no extender, no DLL
# where the extender looks (each place a player or a mod manager puts it).
mkdir -p empty
expect no-game 3 "game: not found: no Starfield.exe in $PWD/empty or any folder above it
verdict: nothing checked: no game in this folder or above it" \
  bash -c '"$0" --full-paths "$1" | grep -v "^fix"; exit "${PIPESTATUS[0]}"' "$check" empty
rm "$game/sfse_loader.exe"
expect no-loader 3 "extender: missing sfse_loader.exe in the game's folder; the game must be started through sfse_loader.exe (or the mod manager's launcher for it)
plugin: not loaded (no script extender to load it)
verdict: the plugin will not run: the script extender for game version 1.7.23 is not installed
fix: install the script extender (SFSE) for game version 1.7.23: sfse_loader.exe and sfse_1_7_23.dll beside Starfield.exe; then start the game through sfse_loader.exe" \
  bash -c '"$0" "$1" | grep -E "^(extender|plugin|would|verdict|fix)" | grep -v "as its warning says"; exit "${PIPESTATUS[0]}"' "$check" "$game"
mv "$game/sfse_1_7_23.dll" "$game/sfse_1_7_23.away"
expect no-extender-at-all 3 "extender: missing sfse_loader.exe and sfse_1_7_23.dll in the game's folder; the game must be started through sfse_loader.exe (or the mod manager's launcher for it)" \
  bash -c '"$0" "$1" | grep "^extender"; exit "${PIPESTATUS[0]}"' "$check" "$game"
mv "$game/sfse_1_7_23.away" "$game/sfse_1_7_23.dll"
cp "$game_exe" "$game/sfse_loader.exe"
mv "$game/sfse_1_7_23.dll" "$game/sfse_1_7_20.dll"
touch "$game/sfse_1_8_0.dll"
expect runtime-for-other-versions 3 "extender: missing sfse_1_7_23.dll in the game's folder (only sfse_1_7_20.dll, sfse_1_8_0.dll, for another game version); the game must be started through sfse_loader.exe (or the mod manager's launcher for it)" \
  bash -c '"$0" "$1" | grep "^extender"; exit "${PIPESTATUS[0]}"' "$check" "$game"
mv "$game/sfse_1_7_20.dll" "$game/sfse_1_7_23.dll"
rm "$game/sfse_1_8_0.dll"
plugin_place() { "$check" --documents docs "$game" | grep -E '^(dll|fix)' | grep -v "as its warning says"; exit "${PIPESTATUS[0]}"; }
export -f plugin_place
export check game
mkdir -p "$game/Data/Data/SFSE/Plugins" "docs/My Games/Starfield/Data/SFSE/Plugins"
mv "$dll" "$game/Data/Data/SFSE/Plugins/"
expect plugin-in-data-twice 3 "dll: missing: no $dll, where the script extender looks
dll: $game/Data/Data/SFSE/Plugins/sfse-stillfront.dll: the script extender never looks there
fix: move $game/Data/Data/SFSE/Plugins/sfse-stillfront.dll into $plugins" \
  bash -c plugin_place
mv "$game/Data/Data/SFSE/Plugins/sfse-stillfront.dll" "$game/"
touch "docs/My Games/Starfield/Data/SFSE/Plugins/sfse-stillfront.dll"
expect plugin-in-game-and-documents 3 "dll: missing: no $dll, where the script extender looks
dll: $game/sfse-stillfront.dll: the script extender never looks there
dll: $PWD/docs/My Games/Starfield/Data/SFSE/Plugins/sfse-stillfront.dll: the script extender never looks there
fix: move $game/sfse-stillfront.dll into $plugins
fix: move $PWD/docs/My Games/Starfield/Data/SFSE/Plugins/sfse-stillfront.dll into $plugins" \
  bash -c plugin_place
mv "$game/sfse-stillfront.dll" "$dll"
rm -r "docs/My Games/Starfield/Data" "$game/Data/Data"

touch "$game/steam_api64.dll"
expect steam 1 "game: 1.7.23.0 Steam
library: $plugins/versionlib-1-7-23-0.bin: missing
library: beside it: versionlib-1-7-23-0-1.bin: the name for the other platform
would stop: Failed to find address library file: / $plugins/versionlib-1-7-23-0.bin
verdict: the game stops at start: no address library for this game version
fix: download the address library for game version 1.7.23.0 (Steam) and put versionlib-1-7-23-0.bin into $plugins" \
  bash -c '"$0" "$1" | grep -E "^(game:|library|would|verdict|fix)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
rm "$game/steam_api64.dll"

# Files are found whatever their folders' and their own letter case, as the
# game and the plugin under Wine find them (the custom file in another case is
# read); names beside the right one are named.
mkdir -p lower && cp -r "$game" lower/ && mv lower/game/Data lower/game/data && mv lower/game/data/SFSE lower/game/data/sfse &&
  mv lower/game/data/sfse/Plugins lower/game/data/sfse/plugins && mv lower/game/Starfield.exe lower/game/starfield.exe &&
  mv lower/game/sfse_loader.exe lower/game/SFSE_Loader.exe
expect all-lower-case 0 "library: $PWD/lower/game/data/sfse/plugins/versionlib-1-7-23-0-1.bin: ok, $entries entries
config: $PWD/lower/game/data/sfse/plugins/sfse-stillfront.toml (data/sfse/plugins/sfse-stillfront.toml): ok" \
  bash -c '"$0" "$1" | grep -E "^(library|config: .*stillfront.toml)"; exit "${PIPESTATUS[0]}"' "$check" lower/game
mkdir -p lower/game/Data/SFSE
expect case-twins 3 "folders: $PWD/lower/game/Data (holds SFSE) and $PWD/lower/game/data (holds sfse) differ only in letter case" \
  bash -c '"$0" "$1" | grep "^folders"; exit "${PIPESTATUS[0]}"' "$check" lower/game
rm -r lower/game/Data
mv lower/game/data/sfse/plugins/sfse-stillfront.toml "lower/game/data/sfse/plugins/sfse-stillfront.toml.txt"
mv lower/game/data/sfse/plugins/versionlib-1-7-23-0-1.bin "lower/game/data/sfse/plugins/versionlib-1-7-23-0-1 (1).bin"
touch lower/game/data/sfse/plugins/versionlib-1-7-23-0.bin lower/game/data/sfse/plugins/Sfse-Stillfront_Custom.toml
expect near-names 1 "library: $PWD/lower/game/data/sfse/plugins/versionlib-1-7-23-0-1.bin: missing
library: beside it: versionlib-1-7-23-0-1 (1).bin: a second download's name
library: beside it: versionlib-1-7-23-0.bin: the name for the other platform
fix: rename $PWD/lower/game/data/sfse/plugins/versionlib-1-7-23-0-1 (1).bin to versionlib-1-7-23-0-1.bin" \
  bash -c '"$0" "$1" | grep -E "^(library|fix)"; exit "${PIPESTATUS[0]}"' "$check" lower/game
mv "lower/game/data/sfse/plugins/versionlib-1-7-23-0-1 (1).bin" lower/game/data/sfse/plugins/versionlib-1-7-23-0-1.bin
expect near-config-names 0 "config: $PWD/lower/game/data/sfse/plugins/sfse-stillfront.toml (data/sfse/plugins/sfse-stillfront.toml): not present
config: beside it: sfse-stillfront.toml.txt: the name with .txt after it (Windows hides known extensions)
config: $PWD/lower/game/data/sfse/plugins/Sfse-Stillfront_Custom.toml (data/sfse/plugins/sfse-stillfront_custom.toml): ok
verdict: the game starts and the plugin removes $elements of $elements elements
fix: rename $PWD/lower/game/data/sfse/plugins/sfse-stillfront.toml.txt to sfse-stillfront.toml" \
  bash -c '"$0" "$1" | grep -E "^(config|verdict|fix)"; exit "${PIPESTATUS[0]}"' "$check" lower/game

# Only the executable's headers and version resource are read: a 120 MB
# Starfield.exe costs no more memory than a small one (compared with each
# other, as a sanitizer's own memory comes on top of both).
mkdir -p small large && cp "$game_exe" small/Starfield.exe && cp "$game_exe" large/Starfield.exe &&
  truncate -s 120M large/Starfield.exe
small_kib=$(/usr/bin/time -f %M "$check" small 2>&1 >/dev/null | tail -1)
large_kib=$(/usr/bin/time -f %M "$check" large 2>&1 >/dev/null | tail -1)
expect large-executable-small-memory 0 "within 8 MiB of a small one" \
  bash -c '[ $(($1 - $0)) -lt 8192 ] && echo "within 8 MiB of a small one" || echo "$0 KiB, then $1 KiB"' \
  "$small_kib" "$large_kib"

# Five entries declared; a bad type byte first, then too few bytes (the count
# is checked first) or enough of them.
header='\x02\0\0\0\x01\0\0\0\x07\0\0\0\x17\0\0\0\0\0\0\0\x02\0\0\0SF\x08\0\0\0\x05\0\0\0'
library_lines() { "$check" "$game" | grep -E "^(library|would stop)"; exit "${PIPESTATUS[0]}"; }
export -f library_lines
printf "$header\x09" > "$library"
expect count-before-entries 1 "library: $library: damaged: cut short: 5 entries declared and the file ends at byte 35
would stop: Failed to locate an appropriate address library with the path: $library / This means you are either missing the address library for this specific version of the game or running on unsupported platform. / Please continue to the mod page for address library to download an appropriate version or platform. / If one is not available, then it is likely that address library has not yet added support for this version of the game or this platform. / Current version: 1.7.23.0 / Current platform: Microsoft Store" \
  bash -c library_lines
# A scaled entry (0x91) with a pointer size of 0.
printf "${header/SF\\x08/SF\\0}\x11\x91\x01\x11\x11" > "$library"
expect zero-pointer-size 1 "library: $library: damaged: scaled offset with pointer size 0 in entry 1 at byte 35
would stop: address library pointer size is 0" \
  bash -c library_lines

# A start that stops before the plugin opens its log leaves the last one.
printf "$header\x09\x11\x11\x11\x11" > "$library"
expect unhandled-type 1 "game folder: $game
game: 1.7.23.0 Microsoft Store
$extender
dll: $dll
library: $library: damaged: unhandled type 0x09 in entry 0 at byte 34
plugin: ends the game at start
would stop: unhandled type
log: $PWD/$logs/stillfront.log
log written: 2026-12-30 21:04:11
log note: such a start stops before the plugin opens its log and writes none; the lines below are from an earlier start
  [12:00:00.000] [ 1 ] [I] stillfront v$plugin_version
verdict: the game stops at start: the address library is damaged
fix: download the address library for game version 1.7.23.0 (Microsoft Store) again and replace $library with it" "$check" --documents docs "$game"
# The home folder is written ~ in every line but with --full-paths.
expect home-hidden 1 "library: ~/game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin: damaged: unhandled type 0x09 in entry 0 at byte 34
log: ~/$logs/stillfront.log" \
  bash -c 'HOME=$PWD "$0" --documents docs "$1" | grep -E "^(library|log:)"; exit "${PIPESTATUS[0]}"' "$check" "$game"
expect home-shown 1 "log: $PWD/$logs/stillfront.log" \
  bash -c 'HOME=$PWD "$0" --full-paths --documents docs "$1" | grep -E "^log:"; exit "${PIPESTATUS[0]}"' "$check" "$game"

# --fix lists its changes and asks: no answer, or any but y, changes
# nothing; y makes them, each thing removed kept in a backup folder, and
# --undo puts it back. A download stays the player's to do.
cp "$dll" "$plugins/sfse-stillfront (1).dll"
fix_lines() {
  "$check" --full-paths --documents docs "$game" "$@" |
    grep -E '^(change|yours to do|Make|done|failed|not done|fix: nothing|undo: (put|moved|every))'
  exit "${PIPESTATUS[0]}"
}
export -f fix_lines
fixes="change 1: delete $plugins/sfse-stillfront (1).dll
yours to do: download the address library for game version 1.7.23.0 (Microsoft Store) again and replace $library with it (it needs a download)"
asked="Make this change? Type y and press Enter for yes, anything else for no."
expect fix-not-answered 1 "$fixes
$asked
fix: nothing changed" bash -c 'fix_lines --fix </dev/null'
expect fix-answered-no 1 "$fixes
$asked
fix: nothing changed" bash -c 'echo n | fix_lines --fix'
[ -e "$plugins/sfse-stillfront (1).dll" ] || { echo "FAIL fix-answered-no: the copy is gone"; failures=$((failures + 1)); }
expect fix-answered-yes 1 "$fixes
$asked
done: delete $plugins/sfse-stillfront (1).dll" bash -c 'echo y | fix_lines --fix'
[ ! -e "$plugins/sfse-stillfront (1).dll" ] || { echo "FAIL fix-answered-yes: the copy is there"; failures=$((failures + 1)); }
backups=("docs/My Games/Starfield/stillfront-check backup "*)
expect fix-undone 1 "undo: put back $plugins/sfse-stillfront (1).dll
undo: everything is back, and $PWD/${backups[0]} is removed" bash -c 'fix_lines --undo'
cmp -s "$dll" "$plugins/sfse-stillfront (1).dll" || { echo "FAIL fix-undone: the copy is not back as it was"; failures=$((failures + 1)); }
expect nothing-to-undo 1 "" bash -c 'fix_lines --undo'

exit $((failures > 0))
