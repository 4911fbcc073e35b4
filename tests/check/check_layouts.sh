#!/usr/bin/env bash
# stillfront-check on the folder layouts of layouts.table, one row a layout:
# each made from nothing in a folder of its own, the tool started in it, its
# exit status, the lines each row names and the report's end from its verdict
# compared with the row's.
# Usage: check_layouts.sh TABLE WORKDIR DOCUMENTS GAME_EXE VERSIONLIB CHECK [RUNNER...]
#   DOCUMENTS  the folder the tool sees as the user's Documents; "-" for a
#              native build, which has none: each row gets a home folder of
#              its own, ROW/home (HOME while the tool runs), and the tool is
#              given --documents ROW/home/Documents in place of the user's,
#              but for a game in a Proton library or a Wine prefix, whose
#              Documents it finds by itself
#   GAME_EXE   a Starfield.exe of game version 1.7.23.0
#   RUNNER     what runs a program of the build (tools/wine-run BUILD_DIR);
#              none for a native build, whose paths have '/' where the
#              table's rows, written for Windows, have '\' and ~ for
#              %USERPROFILE% (tool_path and tool_form are the one place that
#              turns a path or a line into the tool's view of it)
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
if [ ${#runner[@]} -gt 0 ]; then build=windows; else build=native; fi

# A path as the tool prints it: Wine shows the Linux file system as drive Z:.
tool_path() {
  if [ $build = windows ]; then local path="Z:$1"; printf '%s' "${path//\//\\}"; else printf '%s' "$1"; fi
}
# A line of the report in the form compared: as it is on Windows; natively
# with '/' for every '\' (the report's own words name Windows' folders with
# '\' on both builds) and ~ for %USERPROFILE%.
tool_form() {
  if [ $build = windows ]; then printf '%s' "$1"; return; fi
  local text=${1//\\//}
  printf '%s' "${text//%USERPROFILE%/\~}"
}
# What the tool under test gives for the user's profile folder.
if [ $build = windows ]; then
  profile=$("${runner[@]}" cmd /c echo %USERPROFILE% | tr -d '\r')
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

expand() { # expand TEXT: the row's placeholders filled in, in the form compared
  local slashed
  slashed=$(tool_path "$root"); slashed=${slashed//\\//}
  local text=${1//\{root\}/$(tool_path "$root")}
  text=${text//\{root\/\}/"${slashed,}"}
  tool_form "${text//\{profile\}/$profile}"
}

make_file() { # make_file PATH [TEXT]
  mkdir -p "$(dirname "$1")"
  case "${2-}" in
    @dll) cp "$work/plugin.dll" "$1" ;;
    @library) cp "$work/versionlib.bin" "$1" ;;
    *) local text=${2-} doubled
      # {winroot}: the row's folder as the tool names it, each \ doubled as
      # Valve's and Qt's files write it (printf halves the four).
      doubled=$(tool_path "$root"); doubled=${doubled//\\/\\\\\\\\}
      text=${text//\{winroot\}/"$doubled"}
      printf "${text//\{root\}/$root}" >"$1" ;;
  esac
}

# The registry keys and drive letters a row made in the build's Wine prefix,
# taken away again after the row, whatever its result.
undo_machine() {
  local key letter
  for key in "${made_keys[@]}"; do "${runner[@]}" reg delete "$key" /f >/dev/null 2>&1; done
  for letter in "${made_drives[@]}"; do rm -f "$wine_prefix/dosdevices/$letter:"; done
  made_keys=() made_drives=()
}
made_keys=() made_drives=()
[ $build = native ] || wine_prefix=${runner[1]}/wine/prefix
trap undo_machine EXIT

start_row() {
  root=$work/$name
  mkdir -p "$root"
  games=() start=""
  args=() removed=() files=() lines=() ending=() status="" registry=() drives=()
  with_game=1 only=""
  if [ $build = native ]; then
    home=$root/home documents=$root/home/Documents profile=$root/home
    mkdir -p "$documents"
  fi
}

# The row's folder as the row says, the tool run in it, its report checked.
finish_row() {
  [ -n "$name" ] || return 0
  [ -z "$only" ] || [ "$only" = $build ] || { rm -rf "$root"; return 0; }
  rm -rf "$documents/My Games/Starfield"
  [ ${#games[@]} -gt 0 ] || games=(game)
  if [ "$with_game" = 1 ]; then
    local g
    for g in "${games[@]}"; do
      g=$root/$g
      mkdir -p "$g/Data/SFSE/Plugins"
      cp "$game_exe" "$g/Starfield.exe"
      : >"$g/sfse_loader.exe"
      : >"$g/sfse_1_7_23.dll"
      cp "$work/plugin.dll" "$g/Data/SFSE/Plugins/sfse-stillfront.dll"
      cp "$work/versionlib.bin" "$g/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin"
    done
    local path
    for path in "${removed[@]}"; do rm "$root/${games[${path%%|*}]}/${path#*|}"; done
  fi
  local entry
  for entry in "${registry[@]}"; do
    local key=${entry%%|*} rest=${entry#*|}
    local value_name=${rest%%|*} data
    data=$(expand "${rest#*|}")
    made_keys+=("$key")
    "${runner[@]}" reg add "$key" /v "$value_name" /t REG_SZ /d "$data" /f >/dev/null 2>&1 ||
      fail "cannot write $key $value_name in the registry"
  done
  for entry in "${drives[@]}"; do
    made_drives+=("${entry%%|*}")
    ln -sfn "$root/${entry#*|}" "$wine_prefix/dosdevices/${entry%%|*}:"
  done
  for entry in "${files[@]}"; do
    local kind=${entry%%|*} rest=${entry#*|}
    local path=${rest%%|*} text=${rest#*|}
    case "$kind" in
      file) make_file "$root/$path" "$text" ;;
      documents) make_file "$documents/$path" "$text" ;;
      utf16) mkdir -p "$(dirname "$root/$path")" && printf "$text" | iconv -f UTF-8 -t UTF-16 >"$root/$path" ;;
    esac
  done
  local output actual=0 run=("${runner[@]}")
  if [ $build = native ]; then
    run=(env "HOME=$home")
    case "/${games[0]}/" in
      */steamapps/common/* | */drive_c/*) ;;
      *) args+=(--documents "$documents") ;;
    esac
  fi
  output=$(cd "$root/${start:-${games[0]}}" && "${run[@]}" "$check" "${args[@]}" 2>&1) || actual=$?
  output=${output//$'\r'/}
  printf '%s\n' "$output" >"$root.txt" # for a look after a failure
  output=$(tool_form "$output")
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
  undo_machine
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
  if [ "$keyword" = windows ] || [ "$keyword" = native ]; then
    [ "$keyword" = $build ] || continue
    keyword=${rest%% *}
    rest=${rest#"$keyword"}
    rest=${rest# }
  fi
  case "$keyword" in
    layout) finish_row; name=$rest; row_line=$number; start_row ;;
    only) only=$rest ;;
    game) games+=("$rest") ;;
    no-game) with_game=0 ;;
    remove) removed+=("$(( ${#games[@]} > 0 ? ${#games[@]} - 1 : 0 ))|$rest") ;;
    file|documents|utf16)
      path=${rest%% | *} content=""
      [ "$path" = "$rest" ] || content=${rest#* | }
      files+=("$keyword|$path|$content") ;;
    registry)
      key=${rest%% | *} rest=${rest#* | }
      registry+=("$key|${rest%% | *}|${rest#* | }") ;;
    drive) drives+=("${rest%% *}|${rest#* }") ;;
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
