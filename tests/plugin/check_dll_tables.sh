#!/usr/bin/env bash
# The plug-in's machine, export table and imports, read from the built file.
# Usage: check_dll_tables.sh DLL x86|x64|arm64
set -euo pipefail
dll=$1
machine=${2:-x86}
fail() { echo "FAILED: $*"; exit 1; }

case $machine in
    x86) triplet=i686-w64-mingw32 format=pei-i386 kind='PE32 executable (DLL).*Intel 80386' ;;
    x64) triplet=x86_64-w64-mingw32 format=pei-x86-64 kind='PE32+ executable (DLL).*x86-64' ;;
    # Debian's binutils do not know ARM64 PE: LLVM's objdump reads it.
    arm64) format=coff-arm64 kind='PE32+ executable (DLL).*Aarch64' ;;
    *) fail "unknown machine '$machine'" ;;
esac
if [ "$machine" = arm64 ]; then objdump=${OBJDUMP:-llvm-objdump-14}; else objdump=${OBJDUMP:-$triplet-objdump}; fi
tables=$("$objdump" -p "$dll")

file "$dll" | grep -q "$kind" || fail "not a $machine DLL: $(file -b "$dll")"
"$objdump" -f "$dll" | grep -q "file format $format\$" || fail "objdump does not read it as $format"

# System DLLs only; on ARM64 the UCRT's api-ms-win-crt-* sets are part of every Windows.
imports=$(grep 'DLL Name:' <<<"$tables" | awk '{print tolower($3)}' | sort -u | tr '\n' ' ')
for name in $imports; do
    case $machine:$name in
        *:kernel32.dll|*:user32.dll|*:gdi32.dll|x86:msvcrt.dll|x64:msvcrt.dll) ;;
        arm64:api-ms-win-crt-*-l1-1-0.dll) ;;
        *) fail "imports $name (only system DLLs allowed: $imports)" ;;
    esac
done

if [ "$machine" = arm64 ]; then
    # " Ordinal      RVA  Name" rows; the ordinals are absolute.
    exports=$(sed -n '/^Export Table:/,/^$/p' <<<"$tables" | awk '$1 ~ /^[0-9]+$/ && NF == 3 {print $3, $1}' | sort)
    base=$(awk '/Ordinal base:/ {print $3}' <<<"$tables")
    exports=$(awk -v base="$base" '{print $1, $2 - base}' <<<"$exports" | sort)
else
    exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$tables" | grep '\[' | grep -v Table |
              sed 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\2 \1/' | sort)
    base=$(awk '/^Ordinal Base/ {print $3}' <<<"$tables")
fi
expected=$(printf 'DllMain %d\nPVW_CreateObject %d\nPVW_PaintImage %d\nPVW_ReleaseObject %d\n' \
           $((4 - base)) $((1 - base)) $((2 - base)) $((3 - base)) | sort)
[ "$exports" = "$expected" ] || fail "exports are
$exports
expected
$expected"
echo "1 passed, 0 failed"
