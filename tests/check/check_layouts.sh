#!/usr/bin/env bash
# stillfront-check on the folder layouts of layouts.table, one row a layout:
# each made from nothing in a folder of its own, the tool started in it, its
# exit status, the lines each row names and the report's end from its verdict
# compared with the row's.
# Usage: check_layouts.sh TABLE WORKDIR DOCUMENTS GAME_EXE VERSIONLIB CHECK [RUNNER...]
#   DOCUMENTS  the folder the tool sees as the user's Documents
#   GAME_EXE   a Starfield.exe of game version 1.7.23.0
#   RUNNER     what runs a program of the build (tools/wine-run BUILD_DIR);
#              none for a native build, whose paths have '/' where the
#              table's rows, written for Windows, have '\' (tool_path is the
#              one place that turns a path into the tool's view of it)
set -uo pipefail
table=$1
work=$2
documents=$3
game_exe=$4
versionlib=$5
check=$6
shift 6
runner=("$@")
rm -rf "$work" && mkdir -p "$work" || exit 2
failures=0

# A path as the tool prints it: Wine shows the Linux file system as drive Z:.
tool_path() {
  if [ ${#runner[@]} -gt 0 ]; then local path="Z:$1"; printf '%s' "${path//\//\\}"; else printf '%s' "$1"; fi
}
# What the tool under test gives for the user's profile folder.
if [ ${#runner[@]} -gt 0 ]; then
  profile=$("${runner[@]}" cmd /c echo %USERPROFILE% | tr -d '\r')
else
  profile=$HOME
fi

# The address library for the game, and a DLL that stands for the plugin's.
printf '885862 0x1000\n57291 0x2000\n1867815 0x3000\n57289 0x4000\n' >"$work/ids.txt"
(cd "$work" && "${runner[@]}" "$versionlib" pack ids.txt versionlib.bin --version 1.7.23.0 >/dev/null) ||
  { echo "FAIL cannot pack the address library"; exit 1; }
: >"$work/plugin.dll"

fail() { # fail WHAT
  printf 'FAIL %s (layouts.table:%s): %s\n' "$name" "$row_line" "$1"
  failures=$((failures + 1))
}

expand() { # expand TEXT: the row's placeholders filled in
  local text=${1//\{root\}/$(tool_path "$root")}
  printf '%s' "${text//\{profile\}/$profile}"
}

make_file() { # make_file PATH [TEXT]
  mkdir -p "$(dirname "$1")"
  case "${2-}" in
    @dll) cp "$work/plugin.dll" "$1" ;;
    @library) cp "$work/versionlib.bin" "$1" ;;
    *) printf "${2-}" >"$1" ;;
  esac
}

start_row() {
  root=$work/$name
  mkdir -p "$root"
  game=game start=""
  args=() removed=() files=() lines=() ending=() status=""
  with_game=1
}

# The row's folder as the row says, the tool run in it, its report checked.
finish_row() {
  [ -n "$name" ] || return 0
  rm -rf "$documents/My Games/Starfield"
  if [ "$with_game" = 1 ]; then
    local g=$root/$game
    mkdir -p "$g/Data/SFSE/Plugins"
    cp "$game_exe" "$g/Starfield.exe"
    : >"$g/sfse_loader.exe"
    : >"$g/sfse_1_7_23.dll"
    cp "$work/plugin.dll" "$g/Data/SFSE/Plugins/sfse-stillfront.dll"
    cp "$work/versionlib.bin" "$g/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin"
    local path
    for path in "${removed[@]}"; do rm "$g/$path"; done
  fi
  local entry
  for entry in "${files[@]}"; do
    local kind=${entry%%|*} rest=${entry#*|}
    local path=${rest%%|*} text=${rest#*|}
    case "$kind" in
      file) make_file "$root/$path" "$text" ;;
      documents) make_file "$documents/$path" "$text" ;;
      utf16) mkdir -p "$(dirname "$root/$path")" && printf "$text" | iconv -f UTF-8 -t UTF-16 >"$root/$path" ;;
    esac
  done
  local output actual=0
  output=$(cd "$root/${start:-$game}" && "${runner[@]}" "$check" "${args[@]}" 2>&1) || actual=$?
  output=${output//$'\r'/}
  printf '%s\n' "$output" >"$root.txt" # for a look after a failure
  [ "$actual" = "$status" ] || fail "exit status $actual, want $status (report: $root.txt)"
  local line
  for line in "${lines[@]}"; do
    grep -Fxq -- "$(expand "$line")" <<<"$output" || fail "no line '$(expand "$line")' (report: $root.txt)"
  done
  local want="" got
  for line in "${ending[@]}"; do want+=$(expand "$line")$'\n'; done
  got=$(sed -n '/^verdict: /,$p' <<<"$output")$'\n'
  [ "$got" = "$want" ] || printf 'FAIL %s (layouts.table:%s): its end\n--- got\n%s--- want\n%s' \
    "$name" "$row_line" "$got" "$want"
  [ "$got" = "$want" ] || failures=$((failures + 1))
  # The Documents are shared with the game's tests: nothing of the row's stays.
  for entry in "${files[@]}"; do
    [ "${entry%%|*}" != documents ] || { entry=${entry#*|}; rm -f "$documents/${entry%%|*}"; }
  done
}

name="" number=0
while IFS= read -r text || [ -n "$text" ]; do
  number=$((number + 1))
  case "$text" in ""|\#*) continue ;; esac
  keyword=${text%% *}
  rest=${text#"$keyword"}
  rest=${rest# }
  case "$keyword" in
    layout) finish_row; name=$rest; row_line=$number; start_row ;;
    game) game=$rest ;;
    no-game) with_game=0 ;;
    remove) removed+=("$rest") ;;
    file|documents|utf16)
      path=${rest%% | *} content=""
      [ "$path" = "$rest" ] || content=${rest#* | }
      files+=("$keyword|$path|$content") ;;
    in) start=$rest ;;
    args) read -ra args <<<"$rest" ;;
    status) status=$rest ;;
    line) lines+=("$rest") ;;
    end) ending+=("$rest") ;;
    *) echo "layouts.table:$number: unknown keyword '$keyword'"; exit 2 ;;
  esac
done <"$table"
finish_row

exit $((failures > 0))
