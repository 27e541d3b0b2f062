#!/usr/bin/env bash
# The package for driver vendors: DIST/pattern-preview-VERSION/ and the same as a zip.
#   make_package.sh --dist DIR --version VERSION --x86 BIN [--x64 BIN] [--arm64 BIN]
#                   [--epoch SECONDS] [--sign]
# BIN holds a machine's pvw.dll and pvw-render.exe and the linker maps of their links. The
# DLLs are stripped and their debug information goes beside them as pvw.dll.debug, linked by
# name and checksum. THIRD_PARTY_NOTICES.txt and the bill of materials sbom.cdx.json name what
# the maps say each binary holds (third_party.py). --sign signs every .dll and .exe after
# stripping (sign_binaries.sh, whose variables give the certificate), so that SHA256SUMS and
# the bill list the signed files. The same inputs give the same bytes: files and zip entries
# are dated EPOCH (default SOURCE_DATE_EPOCH, else the last commit's time), which is also the
# signing time. A machine whose build is missing is left out after the rest is packaged, and
# the exit status is then 3. A failure leaves no package behind.
set -euo pipefail
here=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" && pwd)
root=$(dirname "$here")

fail() { printf 'make_package: %s\n' "$*" >&2; exit 1; }

dist='' version='' x86='' x64='' arm64='' epoch=${SOURCE_DATE_EPOCH:-} sign=''
while [ $# -gt 0 ]; do
    [ "$1" = --sign ] && { sign=1; shift; continue; }
    case $1 in
        --dist|--version|--x86|--x64|--arm64|--epoch) [ $# -ge 2 ] || fail "$1 needs a value" ;;
        *) fail "unknown argument '$1'" ;;
    esac
    case $1 in
        --dist) dist=$2 ;;
        --version) version=$2 ;;
        --x86) x86=$2 ;;
        --x64) x64=$2 ;;
        --arm64) arm64=$2 ;;
        --epoch) epoch=$2 ;;
    esac
    shift 2
done
[ -n "$dist" ] && [ -n "$version" ] && [ -n "$x86" ] || fail "--dist, --version and --x86 are needed"
[ -n "$epoch" ] || epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)

name=pattern-preview-$version
folder=$dist/$name
zip=$dist/$name.zip

# Copies one machine's binaries into the package. The PE header's time stamp stays 0, as the
# linker left it: objcopy would write the current time unless told the epoch.
add_machine() {
    local machine=$1 bin=$2 tools=$3 format=$4 out=$folder/$1
    local objcopy=$tools-objcopy file
    [ -f "$bin/pvw.dll" ] && [ -f "$bin/pvw-render.exe" ] || return 1
    for file in pvw.dll pvw-render.exe; do
        "$tools-objdump" -f "$bin/$file" | grep -q "file format $format" ||
            fail "$bin/$file is not a $machine ($format) file"
    done
    mkdir -p "$out"
    SOURCE_DATE_EPOCH=0 "$objcopy" --only-keep-debug "$bin/pvw.dll" "$out/pvw.dll.debug"
    SOURCE_DATE_EPOCH=0 "$objcopy" --strip-all "$bin/pvw.dll" "$out/pvw.dll"
    # The link names the file without a folder: a debugger looks for it beside the DLL.
    (cd "$out" && SOURCE_DATE_EPOCH=0 "$objcopy" --add-gnu-debuglink=pvw.dll.debug pvw.dll)
    SOURCE_DATE_EPOCH=0 "$objcopy" --strip-all "$bin/pvw-render.exe" "$out/pvw-render.exe"
}

# The ARM64 linker puts a hash of the contents where the link time goes (/Brepro); the package's
# files carry 0 there, as the others do.
zero_time_stamp() { # FILE
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    printf '\0\0\0\0' | dd of="$1" bs=1 seek=$((header + 8)) conv=notrunc status=none
}

# Zig's linker always writes a PDB and points the binary's debug directory at it. pvw.dll's
# PDB ships beside it (the build links it free of this machine's folders); the render tool's
# is not shipped, so its pointer goes: the PE32+ data directory 6, 184 bytes into the header.
drop_debug_directory() { # FILE
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    printf '\0\0\0\0\0\0\0\0' | dd of="$1" bs=1 seek=$((header + 184)) conv=notrunc status=none
}

# The ARM64 binaries, with LLVM's tools: Debian's binutils do not know ARM64 PE.
add_arm64() {
    local bin=$1 out=$folder/arm64 objcopy=llvm-objcopy-14 file
    [ -f "$bin/pvw.dll" ] && [ -f "$bin/pvw.pdb" ] && [ -f "$bin/pvw-render.exe" ] || return 1
    for file in pvw.dll pvw-render.exe; do
        llvm-objdump-14 -f "$bin/$file" | grep -q "file format coff-arm64" ||
            fail "$bin/$file is not an arm64 (coff-arm64) file"
    done
    mkdir -p "$out"
    # The debug file is the DLL as built: LLVM's debuggers do not read what llvm-objcopy's
    # --only-keep-debug makes of a COFF file. It is final before the link takes its checksum.
    cp "$bin/pvw.dll" "$out/pvw.dll.debug"
    zero_time_stamp "$out/pvw.dll.debug"
    drop_debug_directory "$out/pvw.dll.debug"
    "$objcopy" --strip-all "$bin/pvw.dll" "$out/pvw.dll"
    (cd "$out" && "$objcopy" --add-gnu-debuglink=pvw.dll.debug pvw.dll)
    # A Windows debugger finds the PDB by the name and GUID in the DLL's debug directory.
    cp "$bin/pvw.pdb" "$out/pvw.pdb"
    "$objcopy" --strip-all "$bin/pvw-render.exe" "$out/pvw-render.exe"
    for file in pvw.dll pvw-render.exe; do zero_time_stamp "$out/$file"; done
    drop_debug_directory "$out/pvw-render.exe"
}

# The binaries of a packaged machine and their linker maps, as third_party.py takes them.
links=()
add_links() { # MACHINE BIN
    local file
    for file in pvw.dll pvw-render.exe; do
        [ -f "$2/$file.map" ] || fail "$2/$file.map is missing: the build writes the linker map of $file"
        links+=("$1/$file=$2/$file.map")
    done
}

rm -rf "$folder" "$zip"
# Nothing half-made stays behind, above all no package that was to be signed and is not.
trap 'status=$?; [ $status -eq 0 ] || [ $status -eq 3 ] || rm -rf "$folder" "$zip"' EXIT
mkdir -p "$folder/include"
add_machine x86 "$x86" i686-w64-mingw32 pei-i386 ||
    fail "no x86 build in '$x86' (pvw.dll and pvw-render.exe)"
add_links x86 "$x86"
missing=''
if [ -z "$x64" ] || ! add_machine x64 "$x64" x86_64-w64-mingw32 pei-x86-64; then
    missing="no x64 build in '${x64:-(none given)}' (pvw.dll and pvw-render.exe)"
else
    add_links x64 "$x64"
fi
if [ -n "$arm64" ] && ! add_arm64 "$arm64"; then
    missing="${missing:+$missing; }no arm64 build in '$arm64' (pvw.dll, pvw.pdb and pvw-render.exe)"
elif [ -n "$arm64" ]; then
    add_links arm64 "$arm64"
fi
cp "$root/include/pvw.h" "$root/include/pvw_settings.h" "$folder/include/"
cp "$root/INTEGRATING.md" "$root/LICENSE" "$folder/"

grep -q "^#define PVW_VERSION_STRING \"$version\"$" "$folder/include/pvw.h" ||
    fail "include/pvw.h does not name version $version"

python3 -B "$here/third_party.py" notices --out "$folder/THIRD_PARTY_NOTICES.txt" \
    --version "$version" "${links[@]}" || fail "could not write the third-party notices"
if [ -n "$sign" ]; then
    mapfile -t signed < <(cd "$folder" &&
        find . -type f \( -name '*.dll' -o -name '*.exe' \) -printf '%P\n' | LC_ALL=C sort)
    (cd "$folder" && "$here/sign_binaries.sh" "$epoch" "${signed[@]}") || fail "signing failed"
fi
python3 -B "$here/third_party.py" sbom --out "$folder/sbom.cdx.json" --version "$version" \
    --epoch "$epoch" --package "$folder" "${links[@]}" || fail "could not write the bill of materials"
(cd "$folder" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
    xargs -d '\n' sha256sum >SHA256SUMS)
find "$folder" -exec touch -h -d "@$epoch" {} +
python3 "$here/reproducible_zip.py" "$folder" "$zip" "$epoch"

printf '%s\n' "$zip"
if [ -n "$missing" ]; then
    printf 'make_package: the package is incomplete: %s\n' "$missing" >&2
    exit 3
fi
