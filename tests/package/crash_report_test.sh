#!/usr/bin/env bash
# A real fault inside each machine's packaged DLL, found in its shipped symbols the way a
# vendor reads a crash report: the host beside the DLL faults it, prints the address and the
# DLL's load base; the address relative to the base, moved to the DLL's preferred base, must
# lead to the function and source file that read the host's list. x86 and x64 through
# pvw.dll.debug (GNU addr2line, by the DLL's debug link), ARM64 through pvw.pdb (LLVM).
#   crash_report_test.sh PACKAGE_FOLDER X86_BIN [X64_BIN [ARM64_BIN]]
# *_BIN holds the build's pvw_crash_report_host.exe; a machine the package lacks is skipped.
# The x64 host runs in PVW_WINE64_PREFIX (else WINEPREFIX), the ARM64 one through
# PVW_ARM64_WINE in PVW_ARM64_WINE_PREFIX.
set -euo pipefail
package=$1
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }
function_name='pvw::BuildPropertyMap(PropertyNode const*)'
source_file=plugin/settings/property_map.cpp

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() { # MACHINE BIN WINE PREFIX
    local machine=$1 bin=$2 wine=$3 prefix=$4 dir=$work/$1 report fault base preferred address
    [ -d "$package/$machine" ] || { printf 'not checked: %s (not in the package)\n' "$machine"; return 0; }
    [ -f "$bin/pvw_crash_report_host.exe" ] || fail "$machine: no pvw_crash_report_host.exe in $bin"
    cp -r "$package/$machine" "$dir"
    cp "$bin/pvw_crash_report_host.exe" "$dir/"
    report=$(cd "$dir" && WINEPREFIX=$prefix $wine "$dir/pvw_crash_report_host.exe" </dev/null | tr -d '\r') ||
        fail "$machine: the host did not see one contained fault: $report"
    # "fault 0xc0000005 at ADDRESS in ...\pvw.dll loaded at BASE"
    read -r fault base <<<"$(sed -n 's/^fault 0xc0000005 at \(0x\)\{0,1\}\([0-9A-Fa-f]*\) in .*\\pvw\.dll loaded at \(0x\)\{0,1\}\([0-9A-Fa-f]*\)$/\2 \4/p' <<<"$report")"
    [ -n "$fault" ] && [ -n "$base" ] || fail "$machine: no fault inside pvw.dll in: $report"

    local line
    if [ "$machine" = arm64 ]; then
        preferred=$(llvm-objdump-14 -p "$dir/pvw.dll" | awk '/^ImageBase/ {print $2}')
        address=$(printf '0x%x' $((0x$preferred + 0x$fault - 0x$base)))
        line=$(llvm-symbolizer-14 --obj="$dir/pvw.dll" "$address" | paste -sd' ')
        [[ $line == "$function_name /pattern-preview/$source_file:"[0-9]*:* ]] ||
            fail "arm64: the fault at $address resolves from pvw.pdb to '$line'"
    else
        local tools=i686-w64-mingw32
        [ "$machine" = x86 ] || tools=x86_64-w64-mingw32
        preferred=$("$tools-objdump" -p "$dir/pvw.dll" | awk '/^ImageBase/ {print $2}')
        address=$(printf '0x%x' $((0x$preferred + 0x$fault - 0x$base)))
        # The i686 addr2line takes the target's underscore off before demangling, which then
        # fails: the plain demangler does it.
        line=$("$tools-addr2line" -f -e "$dir/pvw.dll" "$address" | c++filt | paste -sd' ')
        [[ $line == "$function_name ./$source_file:"[0-9]* ]] ||
            fail "$machine: the fault at $address resolves from pvw.dll.debug to '$line'"
    fi
    printf 'ok: %s: the fault at %s (loaded at %s) is %s\n' "$machine" "$fault" "$base" "$line"
}

check x86 "$2" wine "${WINEPREFIX:-$HOME/.wine}"
[ -z "${3:-}" ] || check x64 "$3" wine "${PVW_WINE64_PREFIX:-${WINEPREFIX:-$HOME/.wine}}"
[ -z "${4:-}" ] || check arm64 "$4" "${PVW_ARM64_WINE:?}" "${PVW_ARM64_WINE_PREFIX:?}"
