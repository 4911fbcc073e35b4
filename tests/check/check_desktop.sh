#!/usr/bin/env bash
# stillfront-check (the Linux build) started as a file manager starts it on a
# double-click: in a desktop session, with no terminal at all. Stand-ins on
# PATH play the terminal programs and xdg-open: each says how it was run and
# shows what the window would. A redirected run prints as always and opens
# nothing. Also the run with HOME unset.
# Usage: check_desktop.sh CHECK WORKDIR
set -uo pipefail
check=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"
setsid=$(command -v setsid) || { echo "SKIP setsid(1) is not installed: a run with no controlling terminal cannot be made"; exit 77; }
rm -rf "$work" && mkdir -p "$work" || exit 2
work=$(cd "$work" && pwd -P)

# The program beside the player's unpacked files, in a folder with a space,
# started there (a double-click's working folder is the program's own).
tools="$work/my tools"
mkdir -p "$tools" "$work/home" "$work/bin" "$work/editor-only"
cp "$check" "$tools/stillfront-check"
# A stand-in terminal: its arguments, one a line, then the command after its
# command option run with Enter pressed, its output as the window shows it.
cat >"$work/bin/konsole" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$0" "$@" >"$LOG/terminal-arguments"
while [ $# -gt 0 ] && [ "$1" != -e ]; do shift; done
shift
echo | "$@" >"$LOG/window" 2>&1
STANDIN
cat >"$work/editor-only/xdg-open" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" >"$LOG/opened"
STANDIN
chmod +x "$work/bin/konsole" "$work/editor-only/xdg-open"
cp "$work/editor-only/xdg-open" "$work/bin/xdg-open"

# double_click PATH [ARGS...]: the tool as a file manager runs it, output to
# /dev/null, no controlling terminal, in a desktop session.
double_click() {
  local path=$1
  shift
  (cd "$tools" && "$setsid" -w env -i PATH="$path" LOG="$work" HOME="$work/home" DISPLAY=:0 \
    XDG_CURRENT_DESKTOP=KDE ./stillfront-check "$@" </dev/null >/dev/null 2>&1)
}
reset() { rm -f "$work/terminal-arguments" "$work/window" "$work/opened" "$tools/stillfront-check-report.txt"; }

reset
double_click "$work/bin" --full-paths
expect terminal-arguments 0 "$work/bin/konsole
--separate
-e
$tools/stillfront-check
--full-paths" cat "$work/terminal-arguments"
expect window-shows-the-report-and-waits 0 "search: no Starfield.exe in $tools or any folder above it, so Steam's libraries are searched
game: not found in any Steam library
verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); no Steam library in $work/home/.local/share/Steam, $work/home/.steam/steam, $work/home/.steam/root, $work/home/.steam/debian-installation, $work/home/.var/app/com.valvesoftware.Steam/.local/share/Steam, $work/home/.var/app/com.valvesoftware.Steam/data/Steam or $work/home/snap/steam/common/.local/share/Steam
Press Enter to close this window." cat "$work/window"

# No terminal program: the report in a file beside the program, opened.
reset
double_click "$work/editor-only"
expect file-opened 0 "$tools/stillfront-check-report.txt" cat "$work/opened"
expect file-holds-the-report 0 "search: no Starfield.exe in $tools or any folder above it, so Steam's libraries are searched
game: not found in any Steam library
verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); no Steam library in ~/.local/share/Steam, ~/.steam/steam, ~/.steam/root, ~/.steam/debian-installation, ~/.var/app/com.valvesoftware.Steam/.local/share/Steam, ~/.var/app/com.valvesoftware.Steam/data/Steam or ~/snap/steam/common/.local/share/Steam" \
  cat "$tools/stillfront-check-report.txt"

# Redirected in a desktop session, or no desktop: printed as always, nothing opened.
opened() { ls "$work/terminal-arguments" "$work/opened" "$tools/stillfront-check-report.txt" 2>/dev/null; true; }
session=("$setsid" -w env -i PATH="$work/bin" LOG="$work" HOME="$work/home")
reset
(cd "$tools" && "${session[@]}" DISPLAY=:0 ./stillfront-check </dev/null >"$work/out.txt")
expect redirected-to-a-file 0 "verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries" \
  grep '^verdict' "$work/out.txt"
expect nothing-opened-for-a-file 0 "" opened
reset
(cd "$tools" && "${session[@]}" WAYLAND_DISPLAY=wayland-0 ./stillfront-check </dev/null | cat >"$work/out.txt")
expect redirected-to-a-pipe 0 "verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries" \
  grep '^verdict' "$work/out.txt"
expect nothing-opened-for-a-pipe 0 "" opened
reset
(cd "$tools" && "${session[@]}" ./stillfront-check </dev/null >/dev/null)
expect nothing-opened-without-a-desktop 0 "" opened

# HOME unset: the libraries are not searched, and the report says why.
expect home-unset 3 "search: HOME is not set, so Steam's libraries in the home folder are not searched
game: not found: no Starfield.exe in $tools or any folder above it
verdict: nothing checked: no game in this folder or above it
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); or start it again with HOME set to your home folder, for example HOME=/home/deck ./stillfront-check on a Steam Deck" \
  bash -c 'cd "$1" && env -u HOME ./stillfront-check </dev/null' - "$tools"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all desktop runs as expected"
