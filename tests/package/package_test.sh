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

# Debug information names files from the source root; no folder of this machine is in it.
for folder in "$source_dir" "$build_dir"; do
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
# a binary's list, a notice taken away, a library no component is known for linked in.
check_notices() { # NOTICES MAP EXPECTED-MESSAGE
    if python3 -B "$source_dir/packaging/third_party.py" check --notices "$1" "x86/pvw.dll=$2" \
            2>"$work/check.err"; then
        fail "the notices' check passed with $3 left out"
    fi
    grep -qF "$3" "$work/check.err" || fail "the notices' check said: $(cat "$work/check.err")"
}
map=$x86/pvw.dll.map
python3 -B "$source_dir/packaging/third_party.py" check --notices "$notices" "x86/pvw.dll=$map" ||
    fail "the notices' check fails on the package's own notices"
awk '/^x86\/pvw.dll$/ {inside = 1} /^$/ {inside = 0} !(inside && $1 == "libstdc++")' \
    "$notices" >"$work/struck.txt"
check_notices "$work/struck.txt" "$map" "x86/pvw.dll links libstdc++"
sed '/^\[libgcc\] /s/^\[libgcc\]/[gone]/' "$notices" >"$work/no-notice.txt"
check_notices "$work/no-notice.txt" "$map" "x86/pvw.dll links libgcc, whose notice is missing"
# The map's own inputs are named from its build tree, the folder above its bin/.
mkdir -p "$work/tree/bin"
for library in "$(i686-w64-mingw32-gcc-posix -print-file-name=libssp.a)" /opt/elsewhere/libother.a; do
    awk -v library="$library" '{print} /^Archive member included/ {getline; print; print library "(other.o)"; print "                              exports.cpp.obj (other)"}' \
        "$map" >"$work/tree/bin/pvw.dll.map"
    check_notices "$notices" "$work/tree/bin/pvw.dll.map" "$library"
done
echo "ok: the notices' check fails for a component struck out, a notice missing, an unknown library"

# The schema validation the package check runs rejects a bill the schema does not allow.
sed 's/"alg": "SHA-256"/"alg": "SHA-257"/' "$work/first/pattern-preview-$version/sbom.cdx.json" \
    >"$work/bad.cdx.json"
if NODE_PATH=$build_dir/cyclonedx/node_modules node "$source_dir/packaging/cyclonedx/validate.js" \
        "$work/bad.cdx.json" >/dev/null 2>&1; then
    fail "the CycloneDX validation passed a hash of an unknown algorithm"
fi
echo "ok: the CycloneDX validation rejects a bill outside the schema"

"$source_dir/packaging/check_package.sh" "$work/first/$zip" "$x86" "$x64" $arm64
