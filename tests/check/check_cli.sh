#!/usr/bin/env bash
# stillfront-check natively on game folders made here: a stand-in
# Starfield.exe (a small PE image of game version 1.7.23.0) and libraries
# packed by versionlib. Usage: check_cli.sh CHECK VERSIONLIB GAME_EXE WORKDIR
set -uo pipefail
check=$1
versionlib=$2
game_exe=$3
work=$4
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

game=$PWD/game
library=$game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin
config=$game/data/sfse/plugins
mkdir -p "$game/Data/SFSE/Plugins" "$config" docs
cp "$game_exe" "$game/Starfield.exe"

expect usage 0 "$("$check" --help)" "$check" --help
expect bad-option 2 "stillfront-check: unknown option '--bogus' (see --help)" "$check" --bogus
expect two-folders 2 "stillfront-check: one game folder only (see --help)" "$check" "$game" "$game"
expect not-a-folder 2 "stillfront-check: $PWD/nothing is not a folder" "$check" "$PWD/nothing"

expect missing-library 1 "game: 1.7.23.0 Microsoft Store
library: $library: missing
would stop: Failed to find address library file:  / $library
log: no documents folder (give --documents DIR)" "$check" "$game"

printf '885862 0x1000\n57291 0x2000\n1867815 0x3000\n57289 0x4000\n' > ids.txt
"$versionlib" pack ids.txt "$library" --version 1.7.23.0 >/dev/null
printf '[MainMenu.UI]\nDealy = true\nIntro = true\n' > "$config/sfse-stillfront.toml"
logs="docs/My Games/Starfield/SFSE/Logs"
mkdir -p "$logs"
printf '[12:00:00.000] [ 1 ] [I] stillfront v0.3.2.0\r\n' > "$logs/stillfront.log"
# What this configuration gives when the library loads.
config_lines="config: data/sfse/plugins/sfse-stillfront.toml: ok
config: data/sfse/plugins/sfse-stillfront_custom.toml: not present
warning: data/sfse/plugins/sfse-stillfront.toml:2: MainMenu.UI.Dealy is not read: did you mean MainMenu.UI.Delay?
plugin: active
skip delay: removed (fallback)
intro: kept (MainMenu.UI.Intro = true in data/sfse/plugins/sfse-stillfront.toml)
message of the day: removed (fallback)
Bethesda logo: removed (fallback)
game logo: removed (fallback)"
expect good-library 0 "game: 1.7.23.0 Microsoft Store
library: $library: ok, 4 entries
$config_lines
log: $PWD/$logs/stillfront.log
  [12:00:00.000] [ 1 ] [I] stillfront v0.3.2.0" "$check" --documents docs "$game"
expect good-library-in-its-folder 0 "$(cd "$game" && "$check" --documents ../docs)" "$check" --documents docs "$game"

# The image's size (SizeOfImage, at byte 144 of this executable) set to 0x4000:
# ID 57289 at 0x4000 lies just outside it, and the logos' edits need it.
printf '\x00\x40\x00\x00' | dd of="$game/Starfield.exe" bs=1 seek=144 conv=notrunc status=none
expect offset-outside-image 1 "game: 1.7.23.0 Microsoft Store
library: $library: address library ID 57289 has offset 0x4000 outside the game's image of 0x4000 bytes
$config_lines
would stop: address library ID 57289 has offset 0x4000 outside the game's image of 0x4000 bytes
log: no documents folder (give --documents DIR)" "$check" "$game"
cp "$game_exe" "$game/Starfield.exe"

touch "$game/steam_api64.dll"
expect steam 1 "game: 1.7.23.0 Steam
library: $game/Data/SFSE/Plugins/versionlib-1-7-23-0.bin: missing
would stop: Failed to find address library file:  / $game/Data/SFSE/Plugins/versionlib-1-7-23-0.bin
log: no documents folder (give --documents DIR)" "$check" "$game"
rm "$game/steam_api64.dll"

# Five entries declared; a bad type byte first, then too few bytes (the count
# is checked first) or enough of them.
header='\x02\0\0\0\x01\0\0\0\x07\0\0\0\x17\0\0\0\0\0\0\0\x02\0\0\0SF\x08\0\0\0\x05\0\0\0'
printf "$header\x09" > "$library"
expect count-before-entries 1 "game: 1.7.23.0 Microsoft Store
library: $library: damaged: cut short: 5 entries declared and the file ends at byte 35
would stop: Failed to locate an appropriate address library with the path: $library / This means you are either missing the address library for this specific version of the game or running on unsupported platform. / Please continue to the mod page for address library to download an appropriate version or platform.  / If one is not available, then it is likely that address library has not yet added support for this version of the game or this platform. / Current version: 1.7.23.0 / Current platform: Microsoft Store
log: no documents folder (give --documents DIR)" "$check" "$game"
# A scaled entry (0x91) with a pointer size of 0.
printf "${header/SF\\x08/SF\\0}\x11\x91\x01\x11\x11" > "$library"
expect zero-pointer-size 1 "game: 1.7.23.0 Microsoft Store
library: $library: damaged: scaled offset with pointer size 0 in entry 1 at byte 35
would stop: address library pointer size is 0
log: no documents folder (give --documents DIR)" "$check" "$game"
printf "$header\x09\x11\x11\x11\x11" > "$library"
expect unhandled-type 1 "game: 1.7.23.0 Microsoft Store
library: $library: damaged: unhandled type 0x09 in entry 0 at byte 34
would stop: unhandled type
log: no documents folder (give --documents DIR)" "$check" "$game"

exit $((failures > 0))
