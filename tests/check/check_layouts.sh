#!/usr/bin/env bash
# stillfront-check on the folder layouts of layouts.table, one row a layout:
# each made from nothing in a folder of its own, the tool started in it, its
# exit status, the lines each row names and the report's end from its verdict
# compared with the row's.
# Usage: check_layouts.sh TABLE WORKDIR DOCUMENTS GAME_EXE VERSIONLIB PLUGIN_DLL CHECK GAME_IDS [RUNNER...]
#   DOCUMENTS  the folder the tool sees as the user's Documents; "-" for a
#              native build, which has none: each row gets a home folder of
#              its own, ROW/home (HOME while the tool runs), and the tool is
#              given --documents ROW/home/Documents in place of the user's,
#              but for a game in a Proton library or a Wine prefix, whose
#              Documents it finds by itself
#   GAME_EXE   a Starfield.exe of game version 1.7.23.0
#   PLUGIN_DLL the plugin's DLL of the build (the windows tree's own; natively
#              a stand-in laid out as it is, of the project's version)
#   GAME_IDS   the build's write_game_ids, which writes the library's
#              entries the game holds for the plugin (tests/support) and
#              counts the elements it holds for it: in a row's lines,
#              {entries} is the number of those entries, {elements} the
#              number of elements and {elements-N} N fewer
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
plugin_dll=$6
check=$7
game_ids=$8
shift 8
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

# The address library for the game, and the plugin's DLL.
(cd "$work" && "${runner[@]}" "$game_ids" ids.txt &&
  "${runner[@]}" "$versionlib" pack ids.txt versionlib.bin --version 1.7.23.0 >/dev/null) ||
  { echo "FAIL cannot pack the address library"; exit 1; }
cp "$plugin_dll" "$work/plugin.dll" || { echo "FAIL cannot copy $plugin_dll"; exit 1; }
# The version its record names: packed as the script extender's log writes
# it ({dll-record}) and as the plugin's start-up line does ({dll-version}).
dll_record=$(perl -0777 -ne 'printf "%08X", unpack("V", $1) if /\x01\x00\x00\x00(....)stillfront\x00/s' "$work/plugin.dll")
[ -n "$dll_record" ] || { echo "FAIL no version record in $plugin_dll"; exit 1; }
entries=$(wc -l < "$work/ids.txt")
elements=$("${runner[@]}" "$game_ids" --elements | tr -d '\r')
[ -n "$elements" ] || { echo "FAIL write_game_ids counts no elements"; exit 1; }
mapfile -t element_names < <("${runner[@]}" "$game_ids" --element-names | tr -d '\r')
[ ${#element_names[@]} = "$elements" ] || { echo "FAIL write_game_ids names ${#element_names[@]} elements of $elements"; exit 1; }
dll_version=$(( 0x$dll_record >> 24 )).$(( 0x$dll_record >> 16 & 0xFF )).$(( 0x$dll_record >> 4 & 0xFFF )).$(( 0x$dll_record & 0xF ))

fail() { # fail WHAT
  printf 'FAIL %s%s (layouts.table:%s): %s\n' "$name" "$phase_name" "$row_line" "$1"
  failures=$((failures + 1))
}

expand() { # expand TEXT: the row's placeholders filled in, in the form compared
  local slashed
  slashed=$(tool_path "$root"); slashed=${slashed//\\//}
  local text=${1//\{root\}/$(tool_path "$root")}
  text=${text//\{root\/\}/"${slashed,}"}
  text=${text//\{root-lower\/\}/"${slashed,,}"}
  local lowered
  lowered=$(tool_path "$root"); lowered=${lowered,,}
  text=${text//\{root-lower\}/"${lowered^}"}
  text=${text//\{dll-record\}/$dll_record}
  text=${text//\{dll-version\}/$dll_version}
  text=${text//\{entries\}/$entries}
  text=${text//\{elements\}/$elements}
  local fewer
  for ((fewer = 1; fewer <= elements; fewer++)); do
    text=${text//\{elements-$fewer\}/$((elements - fewer))}
  done
  if [ $build = windows ]; then
    text=${text//\{appdata\}/%USERPROFILE%\\AppData\\Roaming}
    text=${text//\{localappdata\}/%USERPROFILE%\\AppData\\Local}
  else
    text=${text//\{appdata\}/\~/.wine/drive_c/users/deck/AppData/Roaming}
  fi
  tool_form "${text//\{profile\}/$profile}"
}

# The plugin's DLL changed where the script extender reads it: its record
# (layout version 1, the packed version, then the name) and its machine.
record_pattern='\x01\x00\x00\x00(....)stillfront\x00'
dll_of_version() { # dll_of_version X.Y.Z.W PATH
  local IFS=. parts
  read -ra parts <<<"$1"
  local packed=$(( (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 4) | parts[3] ))
  PACKED=$packed perl -0777 -pe 's/'"$record_pattern"'/"\x01\x00\x00\x00" . pack("V", $ENV{PACKED}) . "stillfront\x00"/se' \
    "$work/plugin.dll" >"$2"
}
dll_named() { # dll_named NAME PATH: the record of another plugin (a name of at most 10 letters)
  NAME=$1 perl -0777 -pe 's/'"$record_pattern"'/"\x01\x00\x00\x00$1" . pack("a11", $ENV{NAME})/se' "$work/plugin.dll" >"$2"
}
dll_for_32_bit() { # dll_for_32_bit PATH: machine i386 in its file header
  perl -0777 -pe 'substr($_, unpack("V", substr($_, 0x3C, 4)) + 4, 2) = pack("v", 0x14C)' "$work/plugin.dll" >"$1"
}

make_file() { # make_file PATH [TEXT]
  mkdir -p "$(dirname "$1")"
  case "${2-}" in
    @dll) cp "$work/plugin.dll" "$1" ;;
    # As an extraction leaves it: the archive's write time, older than any log.
    @dll-extracted) cp "$work/plugin.dll" "$1" && touch -d '2000-01-01' "$1" ;;
    @dll-cut) head -c "$(( $(stat -c %s "$work/plugin.dll") / 2 ))" "$work/plugin.dll" >"$1" ;;
    @exe) cp "$game_exe" "$1" ;;
    @exe-cut) head -c "$(( $(stat -c %s "$game_exe") / 2 ))" "$game_exe" >"$1" ;;
    @dll-32-bit) dll_for_32_bit "$1" ;;
    @dll-named-*) dll_named "${2#@dll-named-}" "$1" ;;
    @dll-v*-extracted) dll_of_version "$(tmp=${2#@dll-v}; printf '%s' "${tmp%-extracted}")" "$1" && touch -d '2000-01-01' "$1" ;;
    @dll-v*) dll_of_version "${2#@dll-v}" "$1" ;;
    @library) cp "$work/versionlib.bin" "$1" ;;
    *)
      local text=${2-} wine_home=Z:${home-} doubled
      wine_home=${wine_home//\//\\\\}
      text=${text//\{wine-home\}/"$wine_home"}
      # {winroot}: the row's folder as the tool names it, each \ doubled as
      # Valve's and Qt's files write it (printf halves the four).
      doubled=$(tool_path "$root"); doubled=${doubled//\\/\\\\\\\\}
      text=${text//\{winroot\}/"$doubled"}
      # {winroot-z}: the same on drive Z:, as Wine names the row's folder for
      # a program in any prefix (natively too), each \ doubled.
      doubled="Z:$root"; doubled=${doubled//\//\\\\\\\\}
      text=${text//\{winroot-z\}/"$doubled"}
      text=${text//\{dll-record\}/$dll_record}
      text=${text//\{dll-version\}/$dll_version}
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
  args=() removed=() files=() links=() lines=() absent=() ending=() status="" registry=() drives=() written=()
  with_game=1 only="" phase=1 phase_name="" made_documents=() made_app_data=() made_local_app_data=()
  as_nobody=0 skipped=0 nobody_scratch="" modes=() touches=() apply=0 holds=() output="" environment=()
  if [ $build = native ]; then
    home=$root/home documents=$root/home/Documents profile=$root/home
    mkdir -p "$documents"
    # Off Windows, Vortex runs in a Wine prefix: the row's own ~/.wine.
    app_data=$home/.wine/drive_c/users/deck/AppData/Roaming
    local_app_data=$home/.wine/drive_c/users/deck/AppData/Local
  fi
}
# The roaming application data folder the tool sees (%APPDATA%): on
# Windows the build's Wine prefix's, shared with the other tests.
[ $build = native ] || app_data=$wine_prefix/drive_c/users/${profile##*\\}/AppData/Roaming
# The local one (%LOCALAPPDATA%), where Mod Organizer 2 keeps its global instances.
[ $build = native ] || local_app_data=$wine_prefix/drive_c/users/${profile##*\\}/AppData/Local

# A path of a fix, as the tool names it, on the Linux side.
linux_path() { # linux_path PATH
  local path=$1
  case "$path" in
    "%USERPROFILE%\Documents"*) path=$documents${path#"%USERPROFILE%\Documents"} ;;
    "%USERPROFILE%\AppData\Roaming"*) path=$app_data${path#"%USERPROFILE%\AppData\Roaming"} ;;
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

# The script extender's file NAME from its archive put at PATH: its loader
# (the game's program stands in for it) or its runtime (the plugin's DLL).
put_extender() { # put_extender NAME PATH
  case "$1" in
    sfse_loader.exe) cp "$game_exe" "$2" ;;
    sfse_*.dll) cp "$work/plugin.dll" "$2" ;;
    *) false ;;
  esac
}

# A path of the fixes' listing on the Linux side: natively as it is but for
# the home's ~, on Windows through linux_path.
listed_path() { # listed_path PATH
  if [ $build = windows ]; then linux_path "$1"; return; fi
  case "$1" in
    "~/"*) printf '%s' "$home${1#"~"}" ;;
    *) printf '%s' "$1" ;;
  esac
}

# One step of the fixes' listing (stillfront-check --fix-steps: the action,
# then its operands) done by hand as the player does it; false for a step
# that only words say (no literal way to do it) or that cannot be done.
do_step() { # do_step ACTION OPERAND...
  local action=$1 a=${2-} b=${3-} c=${4-}
  case "$action" in
    rename)
      local from to
      from=$(listed_path "$a")
      to=$(dirname "$from")/$b
      # As on Windows, a rename to a name another file has fails.
      [ ! -e "$to" ] || [ "$from" -ef "$to" ] || { echo "$to is there already: the rename fails"; return 1; }
      mv "$from" "$to" ;;
    move) mv "$(listed_path "$a")" "$(listed_path "$b")/" ;;
    move-everything | move-files)
      (shopt -s dotglob && mv "$(listed_path "$a")"/* "$(listed_path "$b")/") ;;
    delete | delete-folder) rm -r "$(listed_path "$a")" ;;
    delete-ini-line)
      local file there
      file=$(listed_path "$a")
      there=$(sed -n "${b}p" "$file" | tr -d '\r' | sed 's/^\xEF\xBB\xBF//; s/^[ \t]*//; s/[ \t]*$//')
      [ "$there" = "$c" ] || { echo "line $b of $file is '$there'"; return 1; }
      sed -i "${b}d" "$file" ;;
    # A command to type in a terminal, typed as the tool printed it, in the folder it names.
    command) (cd "$(listed_path "$a")" && bash -c "$b") ;;
    put) put_download "$(listed_path "$c")/$b" ;;
    replace)
      local path
      path=$(listed_path "$b")
      [ -e "$path" ] || { echo "$path is not there to replace"; return 1; }
      if [ "$a" = extender ]; then put_extender "$c" "$path"; else put_download "$path"; fi ;;
    replace-folder)
      local folder
      folder=$(listed_path "$b")
      rm -r "$folder" && put_download "$(dirname "$folder")/$c" ;;
    enable-mod | disable-mod)
      # As the manager's list does it: the mod's line in the profile's
      # modlist.txt, +NAME enabled and -NAME disabled.
      local from=- to=+ list lists
      [ "$action" = enable-mod ] || { from=+ to=-; }
      mapfile -t lists < <(grep -rlxF --include=modlist.txt -- "$from$a" "$root")
      [ ${#lists[@]} -gt 0 ] || return 1
      for list in "${lists[@]}"; do
        awk -v from="$from$a" -v to="$to$a" '{ print ($0 == from ? to : $0) }' "$list" >"$list.new" && mv "$list.new" "$list"
      done ;;
    deploy)
      # As Vortex deploys: each file of the mod hard-linked at its place in
      # Data, an archive's own Data folder at the mod's top taken as Data.
      local mod data
      mod=$(listed_path "$a") data=$(listed_path "$b")
      [ ! -d "$mod/Data" ] || mod=$mod/Data
      mkdir -p "$data" && cp -alf "$mod/." "$data/" ;;
    in-manager) ;; # the manager's way; the other way, by hand, follows it
    *) false ;;
  esac
}

# The steps of the last report's fixes, as the tool lists them for programs:
# "tool" (what --fix does itself) or "hand", the action, its operands.
fix_steps() {
  (cd "$last_dir" && "${last_run[@]}" --fix-steps 2>&1) | tr -d '\r'
}

# The steps of `steps` whose first field is WHO (tool, hand, or all) done by
# hand in their order; a step this cannot do fails the row.
do_steps() { # do_steps WHO
  local who_is action a b c
  while IFS=$'\t' read -r who_is action a b c; do
    [ -n "$action" ] || continue
    [ "$1" = all ] || [ "$1" = "$who_is" ] || continue
    do_step "$action" "$a" "$b" "$c" || { fail "the fix step '$action $a $b $c' cannot be done by hand"; return 1; }
  done <<<"$steps"
}

# The row's folders the fixes may change: the row's own, and on Windows the
# My Games folder of the Documents it shares with the other tests. A copy
# (save_tree) has new change times, which decide which of several near misses
# is the one changed last: the tool's choices are made on the folders
# themselves, and a copy only compares, or holds what needs no choice.
tree_docs() { [ $build = native ] || printf '%s' "$documents/My Games"; }
save_tree() { # save_tree SUFFIX: a copy
  rm -rf "$root.$1" "$work/documents.$1" && cp -a "$root" "$root.$1" || return 1
  [ -z "$(tree_docs)" ] || [ ! -d "$(tree_docs)" ] || cp -a "$(tree_docs)" "$work/documents.$1"
}
put_tree() { # put_tree SUFFIX: the copy in the folders' place, the folders gone
  rm -rf "$root" && cp -a "$root.$1" "$root" || return 1
  [ -z "$(tree_docs)" ] || { rm -rf "$(tree_docs)" && { [ ! -d "$work/documents.$1" ] || cp -a "$work/documents.$1" "$(tree_docs)"; }; }
}
park_tree() { # park_tree SUFFIX: the folders themselves moved aside, their change times kept
  rm -rf "$root.$1" "$work/documents.$1" && mv "$root" "$root.$1" || return 1
  [ -z "$(tree_docs)" ] || [ ! -d "$(tree_docs)" ] || mv "$(tree_docs)" "$work/documents.$1"
}
unpark_tree() { # unpark_tree SUFFIX: the folders moved back
  rm -rf "$root" && mv "$root.$1" "$root" || return 1
  [ -z "$(tree_docs)" ] || { rm -rf "$(tree_docs)" && { [ ! -d "$work/documents.$1" ] || mv "$work/documents.$1" "$(tree_docs)"; }; }
}
same_tree() { # same_tree SUFFIX: the folders as saved, but for --fix's backup folders
  diff -r --no-dereference -x 'stillfront-check backup*' "$root.$1" "$root" >/dev/null || return 1
  [ -z "$(tree_docs)" ] || { [ ! -d "$work/documents.$1" ] && [ ! -d "$(tree_docs)" ]; } ||
    diff -r --no-dereference -x 'stillfront-check backup*' "$work/documents.$1" "$(tree_docs)" >/dev/null
}

# The last report's fixes done by --fix --yes on the row's folders, whose
# --undo must give back the folders before it byte for byte; then the fixes
# done by hand from their listing, in their order, on the folders so put
# back; and the folders --fix gave, with the steps it leaves to the player
# (downloads, the mod manager's steps) done by hand after it, must be the
# same as those.
apply_fixes() {
  steps=$(fix_steps)
  save_tree before || { fail "cannot copy the row's folders"; return; }
  local said
  said=$(cd "$last_dir" && "${last_run[@]}" --fix --yes 2>&1)
  grep -q '^failed: ' <<<"$said" && fail "--fix failed: $(grep '^failed: ' <<<"$said")"
  save_tree by-tool || { fail "cannot copy the row's folders"; return; }
  said=$(cd "$last_dir" && "${last_run[@]}" --undo 2>&1)
  same_tree before || fail "--undo did not put back the folders as they were before --fix: $(grep '^undo' <<<"$said" | tr '\n' '|')"
  do_steps all || return
  park_tree by-hand && put_tree by-tool || { fail "cannot copy the row's folders"; return; }
  do_steps hand
  same_tree by-hand || fail "--fix and the steps it leaves to the player do not give what the fixes by hand give"
  unpark_tree by-hand
  rm -rf "$root.before" "$root.by-tool" "$work/documents.before" "$work/documents.by-tool"
}

# Why the row cannot run here, or nothing: permission bits stop every
# account but root, and Wine runs as root here.
why_not_as_nobody() {
  [ $build = native ] || { echo "Wine runs as root here, whom no permission stops"; return; }
  [ "$(id -u)" = 0 ] || { echo "only root can run the tool as another account"; return; }
  command -v setpriv >/dev/null || echo "no setpriv to run the tool as another account"
}

# The row's folder as the row says so far (made at the first run, changed
# by the lines after an `again` at the next: the last report's fixes done
# literally first where it says `apply-fixes`), the tool run in it, its
# report and the files it names checked.
run_row() {
  [ "$skipped" = 0 ] || return 0
  if [ $phase = 1 ] && [ "$as_nobody" = 1 ]; then
    local why
    why=$(why_not_as_nobody)
    if [ -n "$why" ]; then
      printf 'SKIP %s (layouts.table:%s): %s\n' "$name" "$row_line" "$why"
      skipped=1
      return 0
    fi
    # The account nobody must reach the tool and the row's folder, which the
    # build tree may not let it (a clone below /root): both go to a folder of
    # their own that every account may enter.
    nobody_scratch=$(mktemp -d "${TMPDIR:-/tmp}/stillfront-layouts.XXXXXX") && chmod 755 "$nobody_scratch" ||
      { fail "cannot make a folder for the account nobody"; skipped=1; return 0; }
    rm -rf "$root"
    root=$nobody_scratch/$name home=$root/home documents=$root/home/Documents profile=$root/home
    mkdir -p "$documents"
    cp "$check" "$nobody_scratch/stillfront-check"
  fi
  if [ $phase = 1 ]; then
    rm -rf "$documents/My Games/Starfield"
    [ ${#games[@]} -gt 0 ] || games=(game)
  fi
  if [ "$with_game" = 1 ] && [ $phase = 1 ]; then
    local g
    for g in "${games[@]}"; do
      g=$root/$g
      mkdir -p "$g/Data/SFSE/Plugins"
      cp "$game_exe" "$g/Starfield.exe"
      # The extender's loader and runtime, as Windows loads them: a program
      # and a DLL for x64 (the game's own program and the plugin's DLL).
      cp "$game_exe" "$g/sfse_loader.exe"
      cp "$work/plugin.dll" "$g/sfse_1_7_23.dll"
      cp "$work/plugin.dll" "$g/Data/SFSE/Plugins/sfse-stillfront.dll"
      cp "$work/versionlib.bin" "$g/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin"
    done
  fi
  if [ "$with_game" = 1 ]; then
    local path
    for path in "${removed[@]}"; do rm -r "$root/${games[${path%%|*}]}/${path#*|}"; done
  fi
  [ "$apply" = 0 ] || apply_fixes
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
      documents) make_file "$documents/$path" "$text"; made_documents+=("$path") ;;
      appdata)
        [ $build = windows ] || mkdir -p "$home/.wine/dosdevices"
        make_file "$app_data/$path" "$text"; made_app_data+=("${path%%/*}") ;;
      localappdata) make_file "$local_app_data/$path" "$text"; made_local_app_data+=("${path%%/*}") ;;
      utf16) mkdir -p "$(dirname "$root/$path")" && printf "$text" | iconv -f UTF-8 -t UTF-16 >"$root/$path" ;;
    esac
  done
  for entry in "${links[@]}"; do
    local target=${entry#*|}
    mkdir -p "$(dirname "$root/${entry%%|*}")" && ln -sfn "${target//\{root\}/$root}" "$root/${entry%%|*}"
  done
  # Each a write time of its own; its change time is now, in the rows' order.
  for entry in "${written[@]}"; do
    find "$root/${entry#*|}" -exec touch -m -d "${entry%%|*}" {} + || fail "cannot date ${entry#*|}"
  done
  for entry in "${modes[@]}"; do chmod "${entry%% *}" "$root/${entry#* }"; done
  for entry in "${touches[@]}"; do
    local base=$root
    [ "${entry%%|*}" = file ] || base=$documents
    # Its own times written again: its entry's change time alone is new.
    touch -r "$base/${entry#*|}" "$base/${entry#*|}" || fail "cannot touch ${entry#*|}"
  done
  local actual=0 run=(env "${environment[@]//\{root\}/$root}" "${runner[@]}") run_args=("${args[@]//\{root\}/$(tool_path "$root")}")
  if [ $build = native ]; then
    run=(env "${environment[@]//\{root\}/$root}" "HOME=$home")
    [ "$as_nobody" = 0 ] || run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
    case "/${games[0]}/" in
      */steamapps/common/* | */drive_c/*) ;;
      *) run_args+=(--documents "$documents") ;;
    esac
  fi
  local program=$check
  [ -z "$nobody_scratch" ] || program=$nobody_scratch/stillfront-check
  # How the tool ran, for the fixes of its report (apply_fixes).
  last_run=("${run[@]}" "$program" "${run_args[@]}") last_dir=$root/${start:-${games[0]}}
  output=$(cd "$last_dir" && "${last_run[@]}" 2>&1) || actual=$?
  output=${output//$'\r'/}
  local report=$work/$name$phase_name.txt
  printf '%s\n' "$output" >"$report" # for a look after a failure
  output=$(tool_form "$output")
  [ "$actual" = "$status" ] || fail "exit status $actual, want $status (report: $report)"
  local line
  for line in "${lines[@]}"; do
    grep -Fxq -- "$(expand "$line")" <<<"$output" || fail "no line '$(expand "$line")' (report: $report)"
  done
  for line in "${absent[@]}"; do
    ! grep -Fxq -- "$(expand "$line")" <<<"$output" || fail "a line '$(expand "$line")' (report: $report)"
  done
  local want="" got
  for line in "${ending[@]}"; do want+=$(expand "$line")$'\n'; done
  got=$(sed -n '/^verdict: /,$p' <<<"$output")$'\n'
  [ "$got" = "$want" ] || printf 'FAIL %s%s (layouts.table:%s): its end\n--- got\n%s--- want\n%s' \
    "$name" "$phase_name" "$row_line" "$got" "$want"
  [ "$got" = "$want" ] || failures=$((failures + 1))
  for entry in "${holds[@]}"; do
    local kind=${entry%%|*} rest=${entry#*|}
    local path=${rest%%|*} text=${rest#*|} base=$root
    [ "$kind" = file ] || base=$documents
    # shellcheck disable=SC2059 # the row's TEXT is a printf format
    [ "$(cat "$base/$path" 2>&1)" = "$(printf "$text")" ] ||
      fail "$kind $path holds '$(cat "$base/$path" 2>&1)', want '$(printf "$text")'"
  done
}

# The run so far, then the next one on the same folder: what the row's lines
# after `again` change (a fix applied as the report words it, or all of
# them with `apply-fixes`) and expect.
again_row() {
  [ -z "$only" ] || [ "$only" = $build ] || return 0
  run_row
  # What changes now must be written later than what the first run saw, by
  # the file system's coarse clock.
  sleep 0.05
  phase=$((phase + 1))
  phase_name=" (run $phase)"
  removed=() files=() links=() lines=() absent=() ending=() status="" modes=() touches=() apply=0 holds=() registry=() drives=()
  written=()
}

finish_row() {
  [ -n "$name" ] || return 0
  [ -z "$only" ] || [ "$only" = $build ] || { rm -rf "$root"; return 0; }
  run_row
  undo_machine
  # The Documents are shared with the game's tests: nothing of the row's stays.
  local path
  for path in "${made_documents[@]}"; do rm -f "$documents/$path"; done
  for path in "${made_app_data[@]}"; do rm -rf "${app_data:?}/$path"; done
  for path in "${made_local_app_data[@]}"; do rm -rf "${local_app_data:?}/$path"; done
  [ -z "$nobody_scratch" ] || rm -rf "$nobody_scratch"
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
    file|documents|appdata|localappdata|utf16)
      path=${rest%% | *} content=""
      [ "$path" = "$rest" ] || content=${rest#* | }
      files+=("$keyword|$path|$content") ;;
    registry)
      key=${rest%% | *} rest=${rest#* | }
      registry+=("$key|${rest%% | *}|${rest#* | }") ;;
    drive) drives+=("${rest%% *}|${rest#* }") ;;
    link) links+=("${rest%% | *}|${rest#* | }") ;;
    in) start=$rest ;;
    again) again_row ;;
    apply-fixes) apply=1 ;;
    as-nobody) as_nobody=1 ;;
    mode) modes+=("$rest") ;;
    written) written+=("${rest#* | }|${rest%% | *}") ;;
    touch) touches+=("${rest%% *}|${rest#* }") ;;
    holds)
      kind=${rest%% *} rest=${rest#"$kind"} rest=${rest# }
      path=${rest%% | *} content=""
      [ "$path" = "$rest" ] || content=${rest#* | }
      holds+=("$kind|$path|$content") ;;
    env) environment+=("$rest") ;;
    args) read -ra args <<<"$rest" ;;
    status) status=$rest ;;
    line) lines+=("$rest") ;;
    no-line) absent+=("$rest") ;;
    end)
      # {each-element}: the line once for each element, in the table's order.
      if [[ $rest == *"{each-element}"* ]]; then
        for element in "${element_names[@]}"; do ending+=("${rest//\{each-element\}/$element}"); done
      else
        ending+=("$rest")
      fi
      ;;
    *) echo "layouts.table:$number: unknown keyword '$keyword'"; exit 2 ;;
  esac
done <"$table"
finish_row

exit $((failures > 0))
