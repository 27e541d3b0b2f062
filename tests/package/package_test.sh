#!/usr/bin/env bash
# The vendor package of this build: made twice to the same bytes, free of the build
# machine's folders, its notices those of the repository and their check failing where a
# component goes unnamed, then checked as a vendor gets it (packaging/check_package.sh).
#   package_test.sh SOURCE_DIR BUILD_DIR X86_BIN X64_BIN [ARM64_BIN]
# (the ARM64 programs run through PVW_ARM64_WINE in PVW_ARM64_WINE_PREFIX)
set -euo pipefail
source_dir=$1 build_dir=$2 x86=$3 x64=$4 arm64=${5:-}
version=$(cat "$build_dir/pvw-version.txt")
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make() { # DIST: exit status 3 (a machine missing) only when there is no x64 build
    local status=0
    "$source_dir/packaging/make_package.sh" --dist "$1" --version "$version" \
        --x86 "$x86" --x64 "$x64" ${arm64:+--arm64 "$arm64"} >/dev/null 2>"$work/make.err" ||
        status=$?
    [ $status -eq 0 ] || { [ $status -eq 3 ] && [ ! -f "$x64/pvw.dll" ]; } ||
        fail "make_package.sh: $(cat "$work/make.err")"
}
make "$work/first"
sleep 1 # a second later, so that a date taken from the clock would show
make "$work/second"
zip=pattern-preview-$version.zip
cmp "$work/first/$zip" "$work/second/$zip" || fail "two packages of one build differ"
echo "ok: two packages of one build are the same bytes"

# Debug information names files from the source root; no folder of this machine is in it,
# nor the ARM64 toolchain's, wherever its link in the build folder leads.
folders=("$source_dir" "$build_dir")
[ ! -e "$build_dir/toolchain" ] || folders+=("$(realpath "$build_dir/toolchain")")
for folder in "${folders[@]}"; do
    if grep -rlaF "$folder" "$work/first/pattern-preview-$version" >"$work/named"; then
        fail "$(paste -sd' ' "$work/named") name $folder"
    fi
done
echo "ok: no file names the source or build folder"

# The repository's notices are the ones this build makes, when it builds every machine.
notices=$work/first/pattern-preview-$version/THIRD_PARTY_NOTICES.txt
if [ -n "$arm64" ] && [ -f "$x64/pvw.dll" ]; then
    cmp -s "$notices" "$source_dir/THIRD_PARTY_NOTICES.txt" ||
        fail "THIRD_PARTY_NOTICES.txt is not the one this build makes: after ./run package, copy dist/pattern-preview-$version/THIRD_PARTY_NOTICES.txt over it ($(diff "$source_dir/THIRD_PARTY_NOTICES.txt" "$notices" | head -3 | paste -sd' '))"
    echo "ok: the repository's THIRD_PARTY_NOTICES.txt is this build's"
fi

# The notices' check fails when a binary holds what they leave out: a component struck from
# a binary's list, a notice taken away, a library no component is known for linked in; on
# every machine's linker (GNU ld's map for x86 and x64, lld's trace for ARM64).
check_notices() { # NOTICES BINARY MAP EXPECTED-MESSAGE
    if python3 -B "$source_dir/packaging/third_party.py" check --notices "$1" "$2=$3" \
            2>"$work/check.err"; then
        fail "the notices' check of $2 passed with $4 left out"
    fi
    grep -qF "$4" "$work/check.err" || fail "the notices' check of $2 said: $(cat "$work/check.err")"
}
strike() { # BINARY COMPONENT: the notices without COMPONENT in BINARY's list
    awk -v binary="$1" -v component="$2" \
        '$0 == binary {inside = 1} /^$/ {inside = 0} !(inside && $1 == component)' "$notices"
}
# A copy of a map in a build tree of its own, whose inputs are named from the folder above
# its bin/; an ARM64 one keeps the trace and the Zig toolchain its tree was configured with.
copy_map() { # MAP: the copy's path
    local tree=$work/tree-$(basename "$(dirname "$(dirname "$1")")")
    mkdir -p "$tree/bin"
    grep '^PVW_ZIG_DIR:' "$(dirname "$(dirname "$1")")/CMakeCache.txt" >"$tree/CMakeCache.txt" || true
    [ ! -f "${1%.map}.trace" ] || cp "${1%.map}.trace" "$tree/bin/$(basename "${1%.map}").trace"
    cp "$1" "$tree/bin/$(basename "$1")"
    printf '%s\n' "$tree/bin/$(basename "$1")"
}
checked=0
while read -r binary map component; do
    [ -f "$map" ] || continue
    python3 -B "$source_dir/packaging/third_party.py" check --notices "$notices" "$binary=$map" ||
        fail "the notices' check of $binary fails on the package's own notices"
    strike "$binary" "$component" >"$work/struck.txt"
    check_notices "$work/struck.txt" "$binary" "$map" "$binary links $component"
    sed "/^\[$component\] /s/^\[[^]]*\]/[gone]/" "$notices" >"$work/no-notice.txt"
    check_notices "$work/no-notice.txt" "$binary" "$map" "$binary links $component, whose notice is missing"
    copy=$(copy_map "$map")
    if [ -f "${copy%.map}.trace" ]; then
        zig_cache=$(sed -n 's/^PVW_ZIG_DIR:[A-Z]*=//p' "$(dirname "$(dirname "$copy")")/CMakeCache.txt")/../zig-cache
        cp "${copy%.map}.trace" "$work/linked.trace"
        # One unknown library at a time: with two, the check names whichever sorts first,
        # and that depends on the folder the checkout is in.
        for library in "$zig_cache/o/0/ubsan_rt.lib" /opt/elsewhere/other.lib; do
            { cat "$work/linked.trace"
              printf 'lld-link: Reading %s\nlld-link: Loaded %s(other.obj) for other\n' \
                  "$library" "$(basename "$library")"; } >"${copy%.map}.trace"
            check_notices "$notices" "$binary" "$copy" "$library"
        done
    else
        for library in "$(i686-w64-mingw32-gcc-posix -print-file-name=libssp.a)" /opt/elsewhere/libother.a; do
            awk -v library="$library" '{print} /^Archive member included/ {getline; print; print library "(other.o)"; print "                              exports.cpp.obj (other)"}' \
                "$map" >"$copy"
            check_notices "$notices" "$binary" "$copy" "$library"
        done
    fi
    checked=$((checked + 1))
done <<TABLE
x86/pvw.dll $x86/pvw.dll.map libstdc++
x64/pvw-render.exe $x64/pvw-render.exe.map winpthreads
arm64/pvw.dll ${arm64:-none}/pvw.dll.map libc++abi
TABLE
echo "ok: on $checked machines the notices' check fails for a component struck out, a notice missing, an unknown library"

# The time stamps: stamping a stamped binary changes nothing; a byte of its code changed, it
# fails the check until stamped again, and then carries another stamp; a wrong CheckSum fails.
package=$work/first/pattern-preview-$version
for binary in x86/pvw.dll x64/pvw-render.exe arm64/pvw.dll; do
    [ -f "$package/$binary" ] || continue
    copy=$work/stamped-$(tr / - <<<"$binary")
    cp "$package/$binary" "$copy"
    python3 -B "$source_dir/packaging/pe_time_stamp.py" "$copy"
    cmp -s "$copy" "$package/$binary" || fail "stamping $binary again changed it"
    offset=$(($(stat -c %s "$copy") / 3))
    byte=$(od -An -tu1 -j$offset -N1 "$copy" | tr -d ' ')
    printf "\\$(printf '%03o' $((byte ^ 1)))" | dd of="$copy" bs=1 seek=$offset conv=notrunc status=none
    if "$source_dir/packaging/check_time_stamps.sh" "$copy" >"$work/stamp.out"; then
        fail "$binary with a byte changed passed the time stamps' check"
    fi
    grep -q 'its time stamp holds' "$work/stamp.out" || fail "$binary changed: $(cat "$work/stamp.out")"
    python3 -B "$source_dir/packaging/pe_time_stamp.py" "$copy"
    "$source_dir/packaging/check_time_stamps.sh" "$copy" "$package/$binary" ||
        fail "$binary changed and stamped again"
done
header=$(od -An -tu4 -j60 -N4 "$package/x86/pvw.dll" | tr -d ' ')
cp "$package/x86/pvw.dll" "$work/checksum.dll"
printf '\x01\x02' | dd of="$work/checksum.dll" bs=1 seek=$((header + 88)) conv=notrunc status=none
if "$source_dir/packaging/check_time_stamps.sh" "$work/checksum.dll" >"$work/stamp.out"; then
    fail "a wrong CheckSum passed the time stamps' check"
fi
grep -q 'its CheckSum is wrong' "$work/stamp.out" || fail "a wrong CheckSum: $(cat "$work/stamp.out")"
# ARM64's debug directory entries carry the stamp too: one of another time is caught.
if [ -f "$package/arm64/pvw.dll" ]; then
    cp "$package/arm64/pvw.dll" "$work/debug-entry.dll"
    python3 -B - "$source_dir/packaging" "$work/debug-entry.dll" <<'PYTHON'
import struct, sys
sys.path.insert(0, sys.argv[1])
from pe_time_stamp import debug_stamp_offsets
data = bytearray(open(sys.argv[2], "rb").read())
header = struct.unpack_from("<I", data, 60)[0]
data[debug_stamp_offsets(data, header, 0x20B)[0]] ^= 1
open(sys.argv[2], "wb").write(data)
PYTHON
    if "$source_dir/packaging/check_time_stamps.sh" "$work/debug-entry.dll" >"$work/stamp.out"; then
        fail "a debug directory entry of another time passed the time stamps' check"
    fi
    grep -q "debug directory entry's time is not the stamp" "$work/stamp.out" ||
        fail "a debug directory entry of another time: $(cat "$work/stamp.out")"
fi
echo "ok: time stamps follow the contents: the same again, another after a change, a stale one, a debug entry of another time and a wrong CheckSum caught"

# INTEGRATING.md's look-up of a binary's symbol store key: the stamp and SizeOfImage in hex.
block=$(awk '/package_test.sh runs this block/ {found = 1; next}
             found && /^```sh$/ {inside = 1; next} inside && /^```$/ {exit} inside' \
        "$source_dir/INTEGRATING.md")
[ -n "$block" ] || fail "INTEGRATING.md has no command that prints a symbol store key"
key=$(cd "$package" && bash -euo pipefail -c "$block") || fail "INTEGRATING.md's key command failed"
header=$(od -An -tu4 -j60 -N4 "$package/x86/pvw.dll" | tr -d ' ')
stamp=$(od -An -tu4 -j$((header + 8)) -N4 "$package/x86/pvw.dll" | tr -d ' ')
size=$(od -An -tu4 -j$((header + 24 + 56)) -N4 "$package/x86/pvw.dll" | tr -d ' ')
[ "$key" = "$(printf 'pvw.dll/%08X%x/pvw.dll' "$stamp" "$size")" ] ||
    fail "INTEGRATING.md's key command says $key"
echo "ok: INTEGRATING.md's command gives x86/pvw.dll's symbol store key, $key"

# The schema validation the package check runs rejects a bill the schema does not allow.
sed 's/"alg": "SHA-256"/"alg": "SHA-257"/' "$work/first/pattern-preview-$version/sbom.cdx.json" \
    >"$work/bad.cdx.json"
if NODE_PATH=$build_dir/cyclonedx/node_modules node "$source_dir/packaging/cyclonedx/validate.js" \
        "$work/bad.cdx.json" >/dev/null 2>&1; then
    fail "the CycloneDX validation passed a hash of an unknown algorithm"
fi
echo "ok: the CycloneDX validation rejects a bill outside the schema"

"$source_dir/packaging/check_package.sh" "$work/first/$zip" "$x86" "$x64" $arm64
bash "$source_dir/tests/package/crash_report_test.sh" "$work/first/pattern-preview-$version" \
    "$x86" "$x64" $arm64
