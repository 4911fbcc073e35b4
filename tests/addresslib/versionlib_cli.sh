#!/usr/bin/env bash
# versionlib on files it did not write: the format's worked example as bytes,
# broken copies of it, and the tool's argument and file errors. Each row states
# the exit status and the whole output (standard output, then standard error).
# Usage: versionlib_cli.sh VERSIONLIB WORKDIR
set -uo pipefail
tool=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

# Header: format 2, version 1.7.23.0, name "SF", pointer size 8, count 5 (IDs
# 406, 100, 101, 106, 106: one out of order, one repeated). Fields start at 0
# (format), 4 (version), 20 (name length), 24 (name), 26 (pointer size), 30
# (count); the entries at 34.
header='\x02\0\0\0\x01\0\0\0\x07\0\0\0\x17\0\0\0\0\0\0\0\x02\0\0\0SF\x08\0\0\0\x05\0\0\0'
entries='\x77\x96\x01\0\0\x18\x10\0\0'           # 406 at 0x1018 (both absolute)
entries+='\x00\x64\0\0\0\0\0\0\0\0\x10\0\0\0\0\0\0' # 100 at 0x1000
entries+='\x11'                                    # 101 at 0x1001
entries+='\x92\x05'                                # 106 at 0x1008
entries+='\x12\x00'                                # 106 at 0x1009
printf "$header$entries" > good.bin
printf "$header$entries\xff\xff" > trailing.bin
printf "$header" | head -c 30 > cut-in-count.bin
printf "$header" | head -c 25 > cut-in-name.bin
printf "$header" | head -c 10 > cut-in-version.bin
printf "$header$entries" | head -c 50 > cut-entry.bin
printf '\x01\0\0\0' > format1.bin
printf 'hello world\n' > text.bin
printf "$header\x11\x11\x0a\x11\x11" > bad-type.bin
# Fewer bytes than the count of entries, and a bad entry among them: the count
# is checked first.
printf "$header\x11\x11\x0a" > count-over-bad-type.bin
# A name with a line break, a tab, an escape, a byte that is no UTF-8 and an é.
printf '\x02\0\0\0\x01\0\0\0\x07\0\0\0\x17\0\0\0\0\0\0\0\x07\0\0\0a\n\t\x1b\xff\xc3\xa9\x08\0\0\0\0\0\0\0' > odd-name.bin
printf '\x02\0' > cut-in-format.bin
printf "$header$entries\xff" > one-trailing.bin
# Two entries of ID 100, the repeat right after the first.
printf "${header/\\x05/\\x02}\x00\x64\0\0\0\0\0\0\0\0\x10\0\0\0\0\0\0\x12\x00" > first-repeated.bin
mkdir -p folder.bin

# info: every field of a good file; as far as it could read, then the error.
expect info 0 "format 2
game version 1.7.23.0
name SF
pointer size 8
count 5
sorted no
repeated ids 1" "$tool" info good.bin
expect info-cut-in-count 1 "format 2
game version 1.7.23.0
name SF
pointer size 8
versionlib: cut-in-count.bin: cut short in the header at byte 26" "$tool" info cut-in-count.bin
expect info-cut-in-name 1 "format 2
game version 1.7.23.0
versionlib: cut-in-name.bin: cut short in the header at byte 24" "$tool" info cut-in-name.bin
expect info-cut-in-format 1 "versionlib: cut-in-format.bin: cut short in the header at byte 0" \
  "$tool" info cut-in-format.bin
expect info-first-repeated 0 "format 2
game version 1.7.23.0
name SF
pointer size 8
count 2
sorted yes
repeated ids 1" "$tool" info first-repeated.bin
expect info-cut-in-version 1 "format 2
versionlib: cut-in-version.bin: cut short in the header at byte 4" "$tool" info cut-in-version.bin
expect info-cut-entry 1 "format 2
game version 1.7.23.0
name SF
pointer size 8
count 5
versionlib: cut-entry.bin: cut short in entry 1 at byte 43" "$tool" info cut-entry.bin
expect info-not-a-library 1 "format 1819043176
versionlib: text.bin: not an address-library file (format 1819043176, expected 2)" \
  "$tool" info text.bin
expect info-odd-name 0 'format 2
game version 1.7.23.0
name a\n\t\x1b\xffé
pointer size 8
count 0
sorted yes
repeated ids 0' "$tool" info odd-name.bin

# check: "ok", a note on bytes the plugin never reads, or what is wrong and where.
expect check 0 "ok" "$tool" check good.bin
expect check-trailing 0 "ok
note: 2 bytes after the last entry, which the plugin does not read" "$tool" check trailing.bin
expect check-one-trailing 0 "ok
note: 1 bytes after the last entry, which the plugin does not read" "$tool" check one-trailing.bin
expect check-cut-header 1 "versionlib: cut-in-count.bin: cut short in the header at byte 26" \
  "$tool" check cut-in-count.bin
: > empty.bin
# A zero-byte file (what a failed download leaves) and a pipe are read to their end.
expect check-empty 1 "versionlib: empty.bin: cut short in the header at byte 0" timeout 20 "$tool" check empty.bin
expect check-pipe 0 "ok" timeout 20 bash -c 'cat good.bin | "$0" check /dev/stdin' "$tool"
# A device is never read: /dev/zero would not end.
expect check-device 2 "versionlib: /dev/zero: is a device, not a file" timeout 20 "$tool" check /dev/zero
expect check-cut-entry 1 "versionlib: cut-entry.bin: cut short in entry 1 at byte 43" \
  "$tool" check cut-entry.bin
expect check-format 1 "versionlib: format1.bin: not an address-library file (format 1, expected 2)" \
  "$tool" check format1.bin
expect check-type 1 "versionlib: bad-type.bin: unhandled type 0x0a in entry 2 at byte 36" \
  "$tool" check bad-type.bin
expect check-count-first 1 \
  "versionlib: count-over-bad-type.bin: cut short: 5 entries declared and the file ends at byte 37" \
  "$tool" check count-over-bad-type.bin

# dump and find.
expect dump 0 "100 0x1000
101 0x1001
106 0x1008
106 0x1009
406 0x1018" "$tool" dump good.bin
expect find 0 "406 0x1018
106 0x1008" "$tool" find good.bin 406 0x6a
expect find-missing 1 "100 0x1000
105 not found" "$tool" find good.bin 100 105
expect find-damaged 1 "versionlib: cut-entry.bin: cut short in entry 1 at byte 43" \
  "$tool" find cut-entry.bin 100

# Files that cannot be read: the path, and what is wrong in words.
expect missing 2 "versionlib: missing.bin: no such file" "$tool" info missing.bin
expect directory 2 "versionlib: folder.bin: is a directory" "$tool" check folder.bin
expect directory-dump 2 "versionlib: folder.bin: is a directory" "$tool" dump folder.bin
printf "$header$entries" > locked.bin && chmod 000 locked.bin
if [ -r locked.bin ]; then
  echo "skipped not-readable: this user reads files without read permission"
else
  expect not-readable 2 "versionlib: locked.bin: not readable (Permission denied)" \
    "$tool" check locked.bin
fi

# Arguments: a one-line reason and status 2; --help anywhere is the usage.
expect no-command 2 "versionlib: no command; versionlib --help lists them" "$tool"
expect unknown-command 2 "versionlib: unknown command 'frob'; versionlib --help lists them" \
  "$tool" frob good.bin
expect unknown-command-escaped 2 "versionlib: unknown command 'a\\nb'; versionlib --help lists them" \
  "$tool" "a
b"
expect info-two-files 2 "versionlib: info needs one FILE" "$tool" info good.bin good.bin
expect find-no-id 2 "versionlib: find needs FILE and at least one ID" "$tool" find good.bin
expect bad-id 2 "versionlib: not an ID: x" "$tool" find good.bin x
for help in "--help" "info --help" "-h"; do
  # shellcheck disable=SC2086 # the words are the arguments
  output=$("$tool" $help) && [[ $output == "usage: versionlib COMMAND ..."* ]] ||
    { echo "FAIL help: versionlib $help"; failures=$((failures + 1)); }
done

# pack: blank lines, comments and CRLF line ends are fine; a repeated ID, a bad
# line and a name the file cannot keep are refused.
printf '# offsets for 1.7.23.0\n100 0x1000  # the first\n\n0x65 4097\r\n   \n106 0x1008\n' > table.txt
expect pack 0 "" "$tool" pack table.txt packed.bin --version 1.7.23.0 --name Packed
expect pack-dump 0 "100 0x1000
101 0x1001
106 0x1008" "$tool" dump packed.bin
printf '100 0x1000\n# again:\n101 0x1001\n0x64 0x2000\n' > repeated.txt
expect pack-repeated-id 2 "versionlib: repeated.txt:4: ID 100 is already on line 1" \
  "$tool" pack repeated.txt out.bin --version 1.2.3.4
printf '100\n' > bad.txt
expect pack-bad-line 2 "versionlib: bad.txt:1: expected 'ID OFFSET'" \
  "$tool" pack bad.txt out.bin --version 1.2.3.4
expect pack-long-name 2 "versionlib: --name has 20 bytes; the file keeps at most 19" \
  "$tool" pack table.txt out.bin --version 1.2.3.4 --name 12345678901234567890
expect pack-longest-name 0 "" \
  "$tool" pack table.txt longest.bin --version 1.2.3.4 --name 1234567890123456789
expect pack-longest-name-kept 0 "name 1234567890123456789" \
  sh -c "'$tool' info longest.bin | grep '^name'"
expect pack-missing-text 2 "versionlib: none.txt: no such file" \
  "$tool" pack none.txt out.bin --version 1.2.3.4
expect pack-text-directory 2 "versionlib: folder.bin: is a directory" \
  "$tool" pack folder.bin out.bin --version 1.2.3.4
expect pack-out-directory 2 "versionlib: folder.bin: cannot be written" \
  "$tool" pack table.txt folder.bin --version 1.2.3.4
expect pack-no-version 2 "versionlib: pack needs TEXT OUT and --version A.B.C.D" \
  "$tool" pack table.txt out.bin
# A version is four decimal numbers: hex, in either case, is refused.
for version in 0x1.7.23.0 0X1.7.23.0 1.7.0x17.0 1.7.23 1.7.23.0.0 65536.7.23.0 +1.7.23.0 1..23.0; do
  expect "pack-version-$version" 2 "versionlib: --version needs A.B.C.D, four decimal numbers 0 to 65535" \
    "$tool" pack table.txt out.bin --version "$version"
done

exit $((failures > 0))
