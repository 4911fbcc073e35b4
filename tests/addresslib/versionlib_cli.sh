#!/usr/bin/env bash
# versionlib on files it did not write: the format's worked example as bytes,
# and broken copies of it. Usage: versionlib_cli.sh VERSIONLIB WORKDIR
set -uo pipefail
tool=$1
work=$2
mkdir -p "$work" && cd "$work" || exit 2
failures=0

expect() { # expect NAME STATUS EXPECTED_OUTPUT COMMAND...
  local name=$1 status=$2 expected=$3
  shift 3
  local output actual
  output=$("$@" 2>&1)
  actual=$?
  if [ "$actual" != "$status" ] || [ "$output" != "$expected" ]; then
    printf 'FAIL %s: status %s (want %s)\n--- got\n%s\n--- want\n%s\n' \
      "$name" "$actual" "$status" "$output" "$expected"
    failures=$((failures + 1))
  fi
}

# Header: format 2, version 1.7.23.0, name "SF", pointer size 8, count 5 (IDs
# 406, 100, 101, 106, 106: one out of order, one repeated).
header='\x02\0\0\0\x01\0\0\0\x07\0\0\0\x17\0\0\0\0\0\0\0\x02\0\0\0SF\x08\0\0\0\x05\0\0\0'
entries='\x77\x96\x01\0\0\x18\x10\0\0'           # 406 at 0x1018 (both absolute)
entries+='\x00\x64\0\0\0\0\0\0\0\0\x10\0\0\0\0\0\0' # 100 at 0x1000
entries+='\x11'                                    # 101 at 0x1001
entries+='\x92\x05'                                # 106 at 0x1008
entries+='\x12\x00'                                # 106 at 0x1009
printf "$header$entries" > good.bin
printf "$header$entries\xff\xff" > trailing.bin
printf "$header" | head -c 30 > cut-header.bin
printf "$header$entries" | head -c 50 > cut-entry.bin
printf '\x01\0\0\0' > format1.bin
printf "$header\x11\x11\x0a" > bad-type.bin

expect info 0 "format 2
game version 1.7.23.0
name SF
pointer size 8
count 5
sorted no
repeated ids 1" "$tool" info good.bin
expect check 0 ok "$tool" check trailing.bin
expect check-cut-header 1 "cut-header.bin: cut short in the header at byte 26" "$tool" check cut-header.bin
expect check-cut-entry 1 "cut-entry.bin: cut short in entry 1 at byte 43" "$tool" check cut-entry.bin
expect check-format 1 "format1.bin: unsupported format 1 (expected 2) in the header at byte 0" "$tool" check format1.bin
expect check-type 1 "bad-type.bin: unhandled type 0x0a in entry 2 at byte 36" "$tool" check bad-type.bin
expect dump 0 "100 0x1000
101 0x1001
106 0x1008
106 0x1009
406 0x1018" "$tool" dump good.bin
expect find 0 "406 0x1018
106 0x1008" "$tool" find good.bin 406 0x6a
expect find-missing 1 "100 0x1000
105 not found" "$tool" find good.bin 100 105
expect unreadable 2 "versionlib: cannot open missing.bin" "$tool" info missing.bin
expect bad-arguments 2 "versionlib: not an ID: x" "$tool" find good.bin x

printf '100 0x1000\n\n0x65 4097\n106 0x1008\n' > table.txt
expect pack 0 "" "$tool" pack table.txt packed.bin --version 1.7.23.0 --name Packed
expect pack-dump 0 "100 0x1000
101 0x1001
106 0x1008" "$tool" dump packed.bin
expect pack-bad-line 2 "versionlib: bad.txt:1: expected 'ID OFFSET'" \
  sh -c "printf '100\n' > bad.txt && '$tool' pack bad.txt out.bin --version 1.2.3.4"
expect pack-no-version 2 "versionlib: pack needs TEXT OUT and --version A.B.C.D" "$tool" pack table.txt out.bin
"$tool" --help | grep -q '^usage: versionlib' || { echo "FAIL help"; failures=$((failures + 1)); }

exit $((failures > 0))
