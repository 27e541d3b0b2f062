#!/usr/bin/env bash
# The vendor package of this build: made twice to the same bytes, free of the build
# machine's folders, then checked as a vendor gets it (packaging/check_package.sh).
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

"$source_dir/packaging/check_package.sh" "$work/first/$zip" "$x86" "$x64" $arm64
bash "$source_dir/tests/package/crash_report_test.sh" "$work/first/pattern-preview-$version" \
    "$x86" "$x64" $arm64
