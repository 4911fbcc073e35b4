#!/usr/bin/env bash
# stillfront-check (the Linux build) started as a file manager starts it on a
# double-click: in a desktop session, with no terminal at all. Stand-ins on
# PATH play the terminal programs and xdg-open: each says how it was run and
# shows what the window would. Terminals that fail, PATH's folders, the
# report file where another account could put a link at its name or the
# program's folder takes none, and the window's run on its own. A
# redirected run prints as always and opens nothing. Also the run with HOME
# unset.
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
mkdir -p "$tools" "$work/home" "$work/tmp" "$work/bin" "$work/editor-only"
chmod 755 "$work/home" # a folder of the player's own, whatever the umask
cp "$check" "$tools/stillfront-check"
# A stand-in terminal: its name appended to `terminals`, its arguments one a
# line and its environment, then the command after its command option run
# with Enter pressed, its output as the window shows it.
cat >"$work/terminal" <<'STANDIN'
#!/bin/sh
echo "${0##*/}" >>"$LOG/terminals"
printf '%s\n' "$0" "$@" >"$LOG/terminal-arguments"
export -p >"$LOG/terminal-environment" # a builtin: PATH holds the stand-ins alone
while [ $# -gt 0 ] && [ "$1" != -e ]; do shift; done
shift
echo | "$@" >"$LOG/window" 2>&1
exit 0
STANDIN
# One that fails before it shows anything, and one that fails as it closes.
printf '#!/bin/sh\necho "${0##*/} failed" >>"$LOG/terminals"\nexit 1\n' >"$work/failing-terminal"
sed 's/^exit 0$/exit 1/' "$work/terminal" >"$work/closing-terminal"
cat >"$work/editor-only/xdg-open" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" >"$LOG/opened"
STANDIN
chmod +x "$work/terminal" "$work/failing-terminal" "$work/closing-terminal" "$work/editor-only/xdg-open"
cp "$work/terminal" "$work/bin/konsole"
cp "$work/editor-only/xdg-open" "$work/bin/xdg-open"

# double_click PATH [ARGS...]: the tool as a file manager runs it, output to
# /dev/null, no controlling terminal, in a desktop session; in the folder
# $from (the tools' by default), the tool $program there.
from=$tools program=./stillfront-check
double_click() {
  local path=$1
  shift
  (cd "$from" && "$setsid" -w env -i PATH="$path" LOG="$work" HOME="$work/home" TMPDIR="$work/tmp" \
    DISPLAY=:0 XDG_CURRENT_DESKTOP=KDE "${ignore_sigchld[@]}" "$program" "$@" </dev/null >/dev/null 2>&1)
}
ignore_sigchld=()
reset() {
  rm -f "$work/terminals" "$work/terminal-arguments" "$work/terminal-environment" "$work/window" \
    "$work/opened" "$tools/stillfront-check-report.txt" "$work/home/stillfront-check-report.txt"
}
# The window's run is told which folder to go on in, and its mark, on its
# command line; the mark's folder is the run's own, gone once it is done.
marks() { sed -E 's|/stillfront-check-[A-Za-z0-9]{6}/started$|/stillfront-check-XXXXXX/started|' "$@"; }
report_in() { # FOLDER: the report of a run there with nothing found
  printf '%s\n' "search: no Starfield.exe in $1 or any folder above it, so Steam's libraries are searched" \
    "game: not found in any Steam library" \
    "verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries" \
    "fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); no Steam library in ~/.local/share/Steam, ~/.steam/steam, ~/.steam/root, ~/.steam/debian-installation, ~/.var/app/com.valvesoftware.Steam/.local/share/Steam, ~/.var/app/com.valvesoftware.Steam/data/Steam or ~/snap/steam/common/.local/share/Steam"
}

reset
double_click "$work/bin" --full-paths
expect terminal-arguments 0 "$work/bin/konsole
--separate
-e
$tools/stillfront-check
--window-folder
$tools
--window-mark
$work/tmp/stillfront-check-XXXXXX/started
--full-paths" marks "$work/terminal-arguments"
expect mark-folder-removed 0 "" ls -A "$work/tmp"
expect window-shows-the-report-and-waits 0 "search: no Starfield.exe in $tools or any folder above it, so Steam's libraries are searched
game: not found in any Steam library
verdict: nothing checked: no game in this folder or above it, nor in Steam's libraries
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); no Steam library in $work/home/.local/share/Steam, $work/home/.steam/steam, $work/home/.steam/root, $work/home/.steam/debian-installation, $work/home/.var/app/com.valvesoftware.Steam/.local/share/Steam, $work/home/.var/app/com.valvesoftware.Steam/data/Steam or $work/home/snap/steam/common/.local/share/Steam
Press Enter to close this window." cat "$work/window"
expect terminal-environment-has-no-window-folder 1 "" grep STILLFRONT "$work/terminal-environment"

# A terminal that fails is not taken for one that showed the report, also
# when the file manager left SIGCHLD ignored (the status then cannot be
# waited for); one that showed it and failed as it closed is not followed
# by another window.
perl=$(command -v perl) || perl=""
mkdir -p "$work/failing" "$work/closing"
cp "$work/failing-terminal" "$work/failing/konsole"
cp "$work/closing-terminal" "$work/closing/konsole"
cp "$work/terminal" "$work/failing/xterm"
cp "$work/terminal" "$work/closing/xterm"
for sigchld in default ignored; do
  if [ $sigchld = ignored ]; then
    [ -n "$perl" ] || { echo "SKIP a-failing-terminal-with-sigchld-ignored: no perl to start the tool with SIGCHLD ignored"; continue; }
    ignore_sigchld=("$perl" -e '$SIG{CHLD} = "IGNORE"; exec(@ARGV) or die')
  fi
  reset
  double_click "$work/failing"
  expect "a-failing-terminal-then-the-next-sigchld-$sigchld" 0 "konsole failed
xterm" cat "$work/terminals"
  expect "the-next-terminal-shows-the-report-sigchld-$sigchld" 0 "$(report_in "$tools")
Press Enter to close this window." cat "$work/window"
  reset
  double_click "$work/closing"
  expect "a-terminal-that-showed-it-and-failed-sigchld-$sigchld" 0 "konsole" cat "$work/terminals"
done
ignore_sigchld=()

# Terminals only from PATH's absolute folders: its empty and relative ones
# name the working folder, which holds whatever the player unpacked there.
reset
mkdir -p "$tools/bin"
cp "$work/terminal" "$tools/konsole"
cp "$work/terminal" "$tools/bin/xterm"
double_click "::bin:$work/editor-only:"
expect no-terminal-from-the-working-folder 1 "" test -e "$work/terminals"
expect no-terminal-so-the-file-opened 0 "$tools/stillfront-check-report.txt" cat "$work/opened"
rm -rf "$tools/konsole" "$tools/bin"

# No terminal program: the report in a file beside the program, opened.
reset
double_click "$work/editor-only"
expect file-opened 0 "$tools/stillfront-check-report.txt" cat "$work/opened"
expect file-holds-the-report 0 "$(report_in "$tools")" cat "$tools/stillfront-check-report.txt"
expect file-is-new 0 "stillfront-check-report.txt" ls -A "$tools" -I stillfront-check

# Beside a program in a folder another account may write in, a link at the
# report's name is not written through: the report goes to the home, and
# says so. As root, the folder is another account's; else every account's.
shared="$work/shared tools"
mkdir -p "$shared"
cp "$check" "$shared/stillfront-check"
if [ "$(id -u)" = 0 ]; then chown nobody "$shared" || exit 2; else chmod 777 "$shared" || exit 2; fi
echo "the player's own file" >"$work/home/own.txt"
ln -s "$work/home/own.txt" "$shared/stillfront-check-report.txt"
reset
from=$shared double_click "$work/editor-only"
expect link-not-followed 0 "the player's own file" cat "$work/home/own.txt"
expect link-left-alone 0 "$work/home/own.txt" readlink "$shared/stillfront-check-report.txt"
expect file-in-the-home-opened 0 "$work/home/stillfront-check-report.txt" cat "$work/opened"
expect file-in-the-home-says-where 0 "report: this report is kept in ~/stillfront-check-report.txt, not beside the program: $shared is not a folder of this account's own that no other account may write in
$(report_in "$shared")" cat "$work/home/stillfront-check-report.txt"

# Beside a program in a folder this account may not write in (root may
# write anywhere, so the account nobody runs it in a folder it may reach):
# the report goes to the home too.
if [ "$(id -u)" != 0 ]; then
  readonly_tools="$work/read-only tools" nobody=()
  mkdir -p "$readonly_tools" && cp "$check" "$readonly_tools/stillfront-check" && chmod 555 "$readonly_tools" || exit 2
elif command -v setpriv >/dev/null; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/stillfront-desktop.XXXXXX") && chmod 755 "$scratch" || exit 2
  readonly_tools="$scratch/read-only tools" nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  mkdir -p "$readonly_tools" "$scratch/home" "$scratch/log" "$scratch/bin" && cp "$check" "$readonly_tools/stillfront-check" &&
    cp "$work/editor-only/xdg-open" "$scratch/bin" && chown nobody "$scratch/home" "$scratch/log" || exit 2
else
  readonly_tools=""
  echo "SKIP report-beside-a-read-only-folder: root may write anywhere, and there is no setpriv to run the tool as another account"
fi
if [ -n "$readonly_tools" ]; then
  log=${scratch:-$work}/log home=${scratch:-$work}/home bin=${scratch:-$work}/bin
  reset && mkdir -p "$log" "$bin" && cp "$work/editor-only/xdg-open" "$bin" || exit 2
  (cd "$readonly_tools" && "$setsid" -w "${nobody[@]}" env -i PATH="$bin" LOG="$log" HOME="$home" DISPLAY=:0 \
    ./stillfront-check </dev/null >/dev/null 2>&1)
  expect read-only-folder-report-in-the-home 0 "$home/stillfront-check-report.txt" cat "$log/opened"
  expect read-only-folder-report-says-where 0 "report: this report is kept in ~/stillfront-check-report.txt, not beside the program: $readonly_tools is not a folder of this account's own that no other account may write in" \
    head -n 1 "$home/stillfront-check-report.txt"
  [ -z "${scratch:-}" ] || rm -rf "$scratch"
  chmod -R u+w "$work"
fi

# The window's run on its own: the folder it cannot enter said as every
# line is (the home hidden, control bytes escaped), an option without its
# value refused; a run that inherits the variable that once named the
# folder goes on as any other.
gone=$work/home/gone$'\e'
expect window-run-cannot-enter 0 "stillfront-check: cannot enter ~/gone\\x1b (No such file or directory)
Press Enter to close this window." \
  bash -c 'cd "$1" && HOME=$2 ./stillfront-check --window-folder "$3" </dev/null' - "$tools" "$work/home" "$gone"
expect window-run-without-its-folder 2 "stillfront-check: --window-folder needs a folder after it (the terminal window's run of stillfront-check gets it)" \
  bash -c 'cd "$1" && ./stillfront-check --window-folder </dev/null' - "$tools"
mkdir -p "$work/elsewhere"
expect inherited-variable-is-not-read 3 "$(report_in "$tools")" \
  bash -c 'cd "$1" && HOME=$2 STILLFRONT_CHECK_WINDOW=$3 ./stillfront-check </dev/null' - "$tools" "$work/home" "$work/elsewhere"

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

# A double-click whose output the desktop sends to its session log (a file
# it appends to, holding the session's lines already): the report in a
# window all the same, not in the log.
reset
printf 'kwin_x11: session started\n' >"$work/xsession-errors"
(cd "$tools" && "${session[@]}" TMPDIR="$work/tmp" DISPLAY=:0 XDG_CURRENT_DESKTOP=KDE \
  ./stillfront-check </dev/null >>"$work/xsession-errors" 2>&1)
expect session-log-shows-the-report-in-a-window 0 "$(report_in "$tools")
Press Enter to close this window." cat "$work/window"
expect session-log-keeps-its-own-lines 0 "kwin_x11: session started" cat "$work/xsession-errors"

# HOME unset: the home is the one the password file names for this account
# (its contents are the machine's, so only the line that says so is
# compared); with no such account there, the libraries are not searched,
# and the report says why.
if [ -n "$(getent passwd "$(id -u)" | cut -d: -f6)" ]; then
  expect home-unset-from-passwd 3 "home: ~, as /etc/passwd names it for this account (HOME is not set)" \
    bash -c 'cd "$1" && env -u HOME ./stillfront-check </dev/null | head -n 1; exit "${PIPESTATUS[0]}"' - "$tools"
else
  echo "SKIP home-unset-from-passwd: this account ($(id -u)) has no home in the password file"
fi
# An account the password file does not know: only root can be one here.
if [ "$(id -u)" = 0 ]; then
  expect home-unknown 3 "search: HOME is not set, so Steam's libraries in the home folder are not searched
game: not found: no Starfield.exe in $tools or any folder above it
verdict: nothing checked: no game in this folder or above it
fix: start stillfront-check in the game's folder, or give it that folder; Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the steamapps/common/Starfield of another Steam library (an SD card's under /run/media); or start it again with HOME set to your home folder, for example HOME=/home/deck ./stillfront-check on a Steam Deck" \
    bash -c 'cd "$1" && env -u HOME setpriv --reuid 4242424 --regid 4242424 --clear-groups ./stillfront-check </dev/null' - "$tools"
else
  echo "SKIP home-unknown: needs root to run as an account the password file does not know"
fi
# Through sudo by another account (root here, as sudo runs it): that
# account's home, the search in it, and the line that sudo is not needed;
# its login is hidden like the home's.
sudo_home=$(getent passwd nobody | cut -d: -f6)
if [ "$(id -u)" = 0 ] && [ -n "$sudo_home" ]; then
  expect through-sudo 3 "home: ~, of the account that started sudo: sudo is not needed, stillfront-check only reads files (start it without sudo)
search: no Starfield.exe in $tools or any folder above it, so Steam's libraries are searched" \
    bash -c 'cd "$1" && HOME=/root SUDO_USER=nobody ./stillfront-check </dev/null | head -n 2; exit "${PIPESTATUS[0]}"' - "$tools"
else
  echo "SKIP through-sudo: needs root and an account nobody in the password file"
fi

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all desktop runs as expected"
