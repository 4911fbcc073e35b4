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
  local text=${1//\{root\}/$(tool_path "$root")}
  tool_form "${text//\{profile\}/$profile}"
}

make_file() { # make_file PATH [TEXT]
  mkdir -p "$(dirname "$1")"
  case "${2-}" in
    @dll) cp "$work/plugin.dll" "$1" ;;
    @library) cp "$work/versionlib.bin" "$1" ;;
    *)
      local text=${2-} wine_home=Z:${home-}
      wine_home=${wine_home//\//\\\\}
      text=${text//\{wine-home\}/"$wine_home"}
      printf "${text//\{root\}/$root}" >"$1" ;;
  esac
}

start_row() {
  root=$work/$name
  mkdir -p "$root"
  games=() start=""
  args=() removed=() files=() lines=() ending=() status=""
  apply=0 then_status="" then_lines=() then_ending=() then_files=()
  as_nobody=0 modes=()
  with_game=1 only=""
  if [ $build = native ]; then
    home=$root/home documents=$root/home/Documents profile=$root/home
    mkdir -p "$documents"
  fi
}

# The tool run in the row's start folder, its report kept in REPORT and
# compared with the row's status, the lines named by LINES and the end
# named by ENDING (the names of arrays); the report in `output`.
run_and_compare() { # run_and_compare REPORT STATUS LINES ENDING
  local -n want_lines=$3 want_ending=$4
  local actual=0
  output=$(cd "$root/${start:-${games[0]}}" && "${run[@]}" "$check" "${args[@]}" 2>&1) || actual=$?
  output=${output//$'\r'/}
  printf '%s\n' "$output" >"$1" # for a look after a failure
  output=$(tool_form "$output")
  [ "$actual" = "$2" ] || fail "exit status $actual, want $2 (report: $1)"
  local line
  for line in "${want_lines[@]}"; do
    grep -Fxq -- "$(expand "$line")" <<<"$output" || fail "no line '$(expand "$line")' (report: $1)"
  done
  local want="" got
  for line in "${want_ending[@]}"; do want+=$(expand "$line")$'\n'; done
  got=$(sed -n '/^verdict: /,$p' <<<"$output")$'\n'
  [ "$got" = "$want" ] || printf 'FAIL %s (layouts.table:%s): its end (report: %s)\n--- got\n%s--- want\n%s' \
    "$name" "$row_line" "$1" "$got" "$want"
  [ "$got" = "$want" ] || failures=$((failures + 1))
}

# A path of a fix, as the tool names it, on the Linux side.
linux_path() { # linux_path PATH
  local path=$1
  case "$path" in
    "%USERPROFILE%\Documents"*) path=$documents${path#"%USERPROFILE%\Documents"} ;;
    "~/Documents"*) path=$documents${path#"~/Documents"} ;;
    "~/"*) path=$home${path#"~"} ;;
    Z:*) path=${path#Z:} ;;
  esac
  printf '%s' "${path//\\//}"
}

# A copy of the plugin's DLL or of the address library put at PATH, as a
# player puts the file from its download.
put_download() { # put_download PATH
  case "$1" in
    *.dll) cp "$work/plugin.dll" "$1" ;;
    *.bin) cp "$work/versionlib.bin" "$1" ;;
    *) false ;;
  esac
}

# One step of a fix done as a player reads it; false when this knows no
# literal way to do it or it cannot be done.
do_step() { # do_step STEP
  local step=$1
  if [[ $step =~ ^to\ keep\ the\ [^,]*,\ delete\ (.*)$ ]]; then
    local rest=${BASH_REMATCH[1]}
    while [[ $rest =~ ^the\ line\ \"([^\"]*)\"\ \(line\ ([0-9]+)\)\ of\ (.*)$ ]]; do
      local text=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]} file=${BASH_REMATCH[3]} there
      rest=""
      if [[ $file == *" and the line \""* ]]; then rest=${file#* and }; file=${file%% and the line \"*}; fi
      file=$(linux_path "$file")
      there=$(sed -n "${number}p" "$file" | tr -d '\r' | sed 's/^[ \t]*//; s/[ \t]*$//')
      [ "$there" = "$text" ] || { echo "line $number of $file is '$there'"; return 1; }
      sed -i "${number}d" "$file"
    done
    [ -z "$rest" ]
  elif [[ $step =~ ^delete\ the\ folder\ (.*)\ and\ put\ the\ file\ (.*)\ there$ ]]; then
    local folder
    folder=$(linux_path "${BASH_REMATCH[1]}")
    rm -r "$folder" && put_download "$(dirname "$folder")/${BASH_REMATCH[2]}"
  elif [[ $step =~ ^delete\ the\ folder\ (.*)\ \((a\ file\ of\ that\ name\ belongs|the\ plugin\ writes\ its\ log\ file)\ there\)$ ]] ||
    [[ $step =~ ^delete\ the\ folder\ (.*)$ ]]; then
    rm -r "$(linux_path "${BASH_REMATCH[1]}")"
  elif [[ $step =~ ^delete\ (.*)$ ]]; then
    rm "$(linux_path "${BASH_REMATCH[1]}")"
  elif [[ $step =~ ^download\ the\ address\ library\ .*\ and\ put\ (.*)\ into\ (.*)$ ]] ||
    [[ $step =~ ^put\ (sfse-stillfront.dll)\ from\ the\ plugin\'s\ archive\ into\ (.*)$ ]]; then
    put_download "$(linux_path "${BASH_REMATCH[2]}")/${BASH_REMATCH[1]}"
  elif [[ $step =~ ^rename\ (.*)\ to\ ([^\\/]*)$ ]]; then
    local from
    from=$(linux_path "${BASH_REMATCH[1]}")
    mv "$from" "$(dirname "$from")/${BASH_REMATCH[2]}"
  elif [[ $step =~ ^move\ (.*)\ into\ (.*)$ ]]; then
    mv "$(linux_path "${BASH_REMATCH[1]}")" "$(linux_path "${BASH_REMATCH[2]}")/"
  else
    false
  fi
}

# Each fix of the last report done as a player reads it, in its order (the
# steps of one joined by ", then "); a fix in words this knows no literal
# way to do fails the row.
apply_fixes() {
  local fix step
  while IFS= read -r fix; do
    fix=${fix#fix: }
    local steps=$fix
    while [ -n "$steps" ]; do
      step=${steps%%, then *}
      steps=${steps#"$step"}
      steps=${steps#, then }
      do_step "$step" || { fail "the fix '$fix' cannot be done literally"; return; }
    done
  done < <(grep '^fix: ' <<<"$output")
}

# The row's folder as the row says, the tool run in it, its report checked.
finish_row() {
  [ -n "$name" ] || return 0
  [ -z "$only" ] || [ "$only" = $build ] || { rm -rf "$root"; return 0; }
  if [ "$as_nobody" = 1 ]; then
    # Permission bits stop every account but root, and Wine runs as root here.
    local why=""
    [ $build = native ] || why="Wine runs as root here, whom no permission stops"
    [ -n "$why" ] || [ "$(id -u)" = 0 ] || why="only root can run the tool as another account"
    [ -n "$why" ] || command -v setpriv >/dev/null || why="no setpriv to run the tool as another account"
    [ -z "$why" ] || { printf 'SKIP %s (layouts.table:%s): %s\n' "$name" "$row_line" "$why"; rm -rf "$root"; return 0; }
  fi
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
  for entry in "${files[@]}"; do
    local kind=${entry%%|*} rest=${entry#*|}
    local path=${rest%%|*} text=${rest#*|}
    case "$kind" in
      file) make_file "$root/$path" "$text" ;;
      documents) make_file "$documents/$path" "$text" ;;
      utf16) mkdir -p "$(dirname "$root/$path")" && printf "$text" | iconv -f UTF-8 -t UTF-16 >"$root/$path" ;;
    esac
  done
  for entry in "${modes[@]}"; do chmod "${entry%% *}" "$root/${entry#* }"; done
  run=("${runner[@]}")
  if [ $build = native ]; then
    run=(env "HOME=$home")
    [ "$as_nobody" = 0 ] || run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
    case "/${games[0]}/" in
      */steamapps/common/* | */drive_c/*) ;;
      *) args+=(--documents "$documents") ;;
    esac
  fi
  run_and_compare "$root.txt" "$status" lines ending
  if [ "$apply" = 1 ]; then
    apply_fixes
    run_and_compare "$root.again.txt" "$then_status" then_lines then_ending
    for entry in "${then_files[@]}"; do
      local kind=${entry%%|*} rest=${entry#*|}
      local path=${rest%%|*} text=${rest#*|} base=$root
      [ "$kind" = file ] || base=$documents
      # shellcheck disable=SC2059 # the row's TEXT is a printf format
      [ "$(cat "$base/$path" 2>&1)" = "$(printf "$text")" ] ||
        fail "after the fixes $kind $path holds '$(cat "$base/$path" 2>&1)', want '$(printf "$text")'"
    done
  fi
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
  if [ "$keyword" = then ]; then
    keyword=then-${rest%% *}
    rest=${rest#"${keyword#then-}"}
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
    in) start=$rest ;;
    args) read -ra args <<<"$rest" ;;
    status) status=$rest ;;
    line) lines+=("$rest") ;;
    end) ending+=("$rest") ;;
    apply-fixes) apply=1 ;;
    as-nobody) as_nobody=1 ;;
    mode) modes+=("$rest") ;;
    then-status) then_status=$rest ;;
    then-line) then_lines+=("$rest") ;;
    then-end) then_ending+=("$rest") ;;
    then-file|then-documents)
      path=${rest%% | *} content=""
      [ "$path" = "$rest" ] || content=${rest#* | }
      then_files+=("${keyword#then-}|$path|$content") ;;
    *) echo "layouts.table:$number: unknown keyword '$keyword'"; exit 2 ;;
  esac
done <"$table"
finish_row

exit $((failures > 0))
