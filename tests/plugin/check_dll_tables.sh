#!/usr/bin/env bash
# The plug-in's export table and imports, read from the built file.
set -euo pipefail
dll=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
tables=$("$objdump" -p "$dll")
fail() { echo "FAILED: $*"; exit 1; }

file "$dll" | grep -q 'PE32 executable (DLL).*Intel 80386' || fail "not a PE32 i386 DLL"

imports=$(grep 'DLL Name:' <<<"$tables" | awk '{print tolower($3)}' | sort -u | tr '\n' ' ')
for name in $imports; do
    case $name in
        kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll) ;;
        *) fail "imports $name (only system DLLs allowed: $imports)" ;;
    esac
done

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$tables" | grep '\[' | grep -v Table |
          sed 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\2 \1/' | sort)
base=$(awk '/^Ordinal Base/ {print $3}' <<<"$tables")
expected=$(printf 'DllMain %d\nPVW_CreateObject %d\nPVW_PaintImage %d\nPVW_ReleaseObject %d\n' \
           $((4 - base)) $((1 - base)) $((2 - base)) $((3 - base)) | sort)
[ "$exports" = "$expected" ] || fail "exports are
$exports
expected
$expected"
echo "1 passed, 0 failed"
