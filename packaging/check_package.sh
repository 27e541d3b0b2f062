#!/usr/bin/env bash
# Checks a vendor package as a vendor gets it: unpacked into a temporary folder, its files,
# checksums, time stamps, version and debug links, its notices against the links of its
# binaries, its bill of materials against the CycloneDX schema, its signatures, and each
# machine's DLL painting from there alone.
#   check_package.sh ZIP X86_BIN [X64_BIN [ARM64_BIN]]
# X86_BIN (X64_BIN, ARM64_BIN) holds the build's own pvw-render.exe and pvw.dll and the linker
# maps of their links: the pictures painted from the package must be the ones they paint, and
# the notices must name every component the maps show. The schema validator is the CycloneDX
# library installed in the build tree (PVW_CYCLONEDX_MODULES, default X86_BIN/../cyclonedx/
# node_modules). The binaries are signed all or none; with PVW_EXPECT_SIGNED=1 all, and
# PVW_SIGN_CA_FILE, when set, is the certificate file their signatures must verify against. An X64_BIN or ARM64_BIN that holds no
# build is not required in the package. The x64 programs run in PVW_WINE64_PREFIX when it is
# set; the ARM64 ones through the command PVW_ARM64_WINE (a Wine of ARM64 programs) in
# PVW_ARM64_WINE_PREFIX.
set -euo pipefail
here=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" && pwd)

zip=$(realpath -m "$1") x86_reference=$(realpath -m "$2") x64_reference=${3:+$(realpath -m "$3")}
arm64_reference=${4:+$(realpath -m "$4")}
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }
passed=0
pass() { passed=$((passed + 1)); printf 'ok: %s\n' "$*"; }
# The DLL's exports, by ordinal.
EXPORTS=(PVW_CreateObject PVW_PaintImage PVW_ReleaseObject)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$zip" "$work/unpacked"
name=$(basename "$zip" .zip)
package=$work/unpacked/$name
version=${name#pattern-preview-}
[ -d "$package" ] || fail "the zip holds no folder $name"
[ "$(ls "$work/unpacked")" = "$name" ] || fail "the zip holds more than $name/"

machines=(x86)
if [ -f "$x64_reference/pvw.dll" ] || [ -d "$package/x64" ]; then machines+=(x64); fi
if [ -f "$arm64_reference/pvw.dll" ] || [ -d "$package/arm64" ]; then machines+=(arm64); fi

# The files, no more and no fewer.
expected="INTEGRATING.md LICENSE SHA256SUMS THIRD_PARTY_NOTICES.txt include/pvw.h include/pvw_settings.h"
expected+=" sbom.cdx.json"
for machine in "${machines[@]}"; do
    expected+=" $machine/pvw-render.exe $machine/pvw.dll $machine/pvw.dll.debug"
done
# ARM64 also ships the PDB a Windows debugger reads.
[[ " ${machines[*]} " != *" arm64 "* ]] || expected+=" arm64/pvw.pdb"
found=$(cd "$package" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
want=$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$want" ] || fail "the package holds: $found; expected: $want"
pass "files: $want"

(cd "$package" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
listed=$(awk '{print $2}' "$package/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$(tr ' ' '\n' <<<"${want/SHA256SUMS /}" | grep . | tr '\n' ' ')" ] ||
    fail "SHA256SUMS lists $listed"
pass "SHA256SUMS covers every other file"

reference_of() { # MACHINE
    case $1 in
        x64) printf '%s\n' "$x64_reference" ;;
        arm64) printf '%s\n' "$arm64_reference" ;;
        *) printf '%s\n' "$x86_reference" ;;
    esac
}

# What the notices name against what each binary's link took in, machine by machine.
links=()
for machine in "${machines[@]}"; do
    for file in pvw.dll pvw-render.exe; do
        map=$(reference_of "$machine")/$file.map
        [ -f "$map" ] || fail "$machine: no linker map $map to check the notices against"
        links+=("$machine/$file=$map")
    done
done
python3 -B "$here/third_party.py" check --notices "$package/THIRD_PARTY_NOTICES.txt" "${links[@]}" ||
    fail "THIRD_PARTY_NOTICES.txt does not name every component the binaries link"
pass "THIRD_PARTY_NOTICES.txt names every component each binary links"

modules=${PVW_CYCLONEDX_MODULES:-$x86_reference/../cyclonedx/node_modules}
[ -d "$modules/@cyclonedx/cyclonedx-library" ] ||
    fail "no CycloneDX library in $modules (./run test and ./run package install it: target pvw_cyclonedx)"
NODE_PATH=$modules node "$here/cyclonedx/validate.js" "$package/sbom.cdx.json" >/dev/null ||
    fail "sbom.cdx.json is not valid CycloneDX"
python3 - "$package" <<'PYTHON' || fail "sbom.cdx.json does not list the shipped files as they are"
import hashlib, json, os, sys
package = sys.argv[1]
bom = json.load(open(os.path.join(package, "sbom.cdx.json"), encoding="utf-8"))
listed = {c["name"]: c["hashes"][0]["content"] for c in bom["components"] if c["type"] == "file"}
shipped = sorted(os.path.relpath(os.path.join(d, n), package) for d, _, names in os.walk(package)
                 for n in names if n not in ("sbom.cdx.json", "SHA256SUMS"))
for name in shipped:
    digest = hashlib.sha256(open(os.path.join(package, name), "rb").read()).hexdigest()
    if listed.get(name) != digest:
        sys.exit(f"{name}: listed as {listed.get(name)}, is {digest}")
if sorted(listed) != shipped:
    sys.exit(f"the bill lists {sorted(listed)}, the package holds {shipped}")
PYTHON
pass "sbom.cdx.json is valid CycloneDX and lists every shipped file's SHA-256"

# Signed all or none: one unsigned binary among signed ones is a package half signed.
signed=0 unsigned=0
for machine in "${machines[@]}"; do
    for file in pvw.dll pvw-render.exe; do
        if osslsigncode extract-signature -in "$package/$machine/$file" -out "$work/signature" \
                >/dev/null 2>&1; then
            signed=$((signed + 1))
            if [ -n "${PVW_SIGN_CA_FILE:-}" ]; then
                osslsigncode verify -CAfile "$PVW_SIGN_CA_FILE" -in "$package/$machine/$file" \
                    >"$work/verify" 2>&1 || { cat "$work/verify"; fail "$machine/$file: its signature does not verify"; }
            fi
        else
            unsigned=$((unsigned + 1))
        fi
        rm -f "$work/signature"
    done
done
[ $signed -eq 0 ] || [ $unsigned -eq 0 ] || fail "$signed binaries are signed and $unsigned are not"
[ -z "${PVW_SIGN_CA_FILE:-}${PVW_EXPECT_SIGNED:-}" ] || [ $signed -gt 0 ] || fail "the binaries are not signed"
pass "binaries: $signed signed${PVW_SIGN_CA_FILE:+ (verified)}, $unsigned unsigned"

files=()
for machine in "${machines[@]}"; do files+=("$machine/pvw.dll" "$machine/pvw-render.exe"); done
(cd "$package" && "$here/check_time_stamps.sh" "${files[@]}") || fail "the binaries' time stamps are wrong"
pass "binaries: each time stamp derived from its contents, none alike, CheckSums valid"

header=$package/include/pvw.h
numbers=$(for part in MAJOR MINOR PATCH; do
    sed -n "s/^#define PVW_VERSION_$part \([0-9]*\)$/\1/p" "$header"
done | paste -sd.)
text=$(sed -n 's/^#define PVW_VERSION_STRING "\(.*\)"$/\1/p' "$header")
[ "$numbers" = "$version" ] && [ "$text" = "$version" ] ||
    fail "the header says $numbers (\"$text\"), the package's name $version"
pass "pvw.h names version $version"

# A C host of either machine builds a settings list from the shipped headers alone.
for compiler in i686-w64-mingw32-gcc x86_64-w64-mingw32-gcc; do
    command -v "$compiler" >/dev/null || continue
    printf '%s\n' '#include "pvw.h"' '#include "pvw_settings.h"' \
        'const PropertyNode* List(void) {' \
        '    static const PropertyNode node = {PVW_HOST_KEY_TEXT, PVW_COLOR_CYAN, 0};' \
        '    return &node;' '}' |
        "$compiler" -fsyntax-only -Wall -Wextra -Werror -x c -I"$package/include" - ||
        fail "the headers do not compile as C with $compiler"
done
pass "pvw.h and pvw_settings.h compile as C"

run_in() { # PREFIX COMMAND...: a Windows program in the given Wine prefix
    local prefix=$1
    shift
    (cd "$work" && WINEPREFIX=$prefix WINEDEBUG=-all ${RUN_WINE:-wine} "$@" </dev/null)
}

check_machine() {
    local machine=$1 tools=$2 format=$3 reference=$4 prefix=$5
    local dir=$package/$machine dll=$package/$machine/pvw.dll file tables sections
    # Whole outputs first: grep -q would end a pipe early, which pipefail takes as a failure.
    for file in pvw.dll pvw-render.exe pvw.dll.debug; do
        tables=$("$tools-objdump" -f "$dir/$file")
        grep -q "file format $format" <<<"$tables" || fail "$machine/$file is not $format"
    done
    tables=$("$tools-objdump" -p "$dll")
    sections=$("$tools-objdump" -h "$dll")
    ! grep -q '\.debug_' <<<"$sections" || fail "$machine/pvw.dll is not stripped"
    "$tools-objcopy" --dump-section .gnu_debuglink="$work/link" "$dll" 2>/dev/null ||
        fail "$machine/pvw.dll has no debug link"
    [ "$(tr -d '\0' <"$work/link" | head -c 13)" = pvw.dll.debug ] ||
        fail "$machine/pvw.dll links to another file"

    # Each export's address, as a crash report gives it, leads to its source line.
    local base
    base=$(awk '/^ImageBase/ {print $2}' <<<"$tables")
    local ordinal export rva line
    for ordinal in 1 2 3; do
        export=${EXPORTS[ordinal - 1]}
        rva=$(sed -n "s/^.*+base\[ *$ordinal\] \([0-9a-f]*\) Export RVA$/\1/p" <<<"$tables")
        [ -n "$rva" ] || fail "$machine/pvw.dll has no ordinal $ordinal"
        line=$("$tools-addr2line" -f -e "$dll" "$(printf '0x%x' $((0x$base + 0x$rva)))" | paste -sd' ')
        [[ $line == "$export ./plugin/"*.cpp:[0-9]* ]] ||
            fail "$machine: ordinal $ordinal resolves to '$line', not $export in its source"
    done
    mv "$dir/pvw.dll.debug" "$work/moved.debug"
    line=$("$tools-addr2line" -e "$dll" "$(printf '0x%x' $((0x$base + 0x$rva)))")
    mv "$work/moved.debug" "$dir/pvw.dll.debug"
    [[ $line == '??:'* ]] || fail "$machine: source lines found without pvw.dll.debug"
    pass "$machine: stripped, exports found in pvw.dll.debug through the link"

    check_pictures "$machine" "$dir" "$reference" "$prefix"
}

# From the unpacked folder alone: its render tool loads the DLL beside it.
check_pictures() {
    local machine=$1 dir=$2 reference=$3 prefix=$4
    local said
    said=$(run_in "$prefix" "$dir/pvw-render.exe" --version | tr -d '\r')
    [[ $said == "pvw-render $version"$'\n'"pvw.dll $version ("*"\\$name\\$machine\\pvw.dll)" ]] ||
        fail "$machine: --version says: $said"
    pass "$machine: the DLL's version information says $version"

    run_in "$prefix" "$dir/pvw-render.exe" --out "$machine-known.png" ||
        fail "$machine: the packaged DLL did not paint"
    run_in "$prefix" "$dir/pvw-render.exe" --no-defaults documentsize_x=2100 \
        --out "$machine-blank.png" || fail "$machine: the packaged DLL did not paint a blank page"
    ! cmp -s "$work/$machine-known.png" "$work/$machine-blank.png" ||
        fail "$machine: the known picture is blank"
    if [ -f "$reference/pvw-render.exe" ]; then
        run_in "$prefix" "$reference/pvw-render.exe" --out "$machine-reference.png" ||
            fail "$machine: the build's own DLL did not paint"
        cmp -s "$work/$machine-known.png" "$work/$machine-reference.png" ||
            fail "$machine: the packaged DLL paints another picture than the build's"
        pass "$machine: the packaged DLL paints the build's picture"
    else
        pass "$machine: the packaged DLL paints (no build to compare with)"
    fi
}

# The ARM64 DLL's exports' addresses at its ImageBase, by ordinal.
ARM64_EXPORT_ADDRESSES=()
find_arm64_exports() { # DLL
    local tables base exports ordinal rva
    tables=$(llvm-objdump-14 -p "$1")
    base=$(awk '/^ImageBase/ {print $2}' <<<"$tables")
    exports=$(sed -n '/^Export Table:/,/^$/p' <<<"$tables")
    for ordinal in 1 2 3; do
        rva=$(awk -v o="$ordinal" '$1 == o && NF == 3 {print $2}' <<<"$exports")
        [ -n "$rva" ] || fail "arm64/pvw.dll has no ordinal $ordinal"
        ARM64_EXPORT_ADDRESSES[ordinal - 1]=$(printf '0x%x' $((0x$base + rva)))
    done
}

# ARM64: the same checks with LLVM's tools (Debian's binutils do not know ARM64 PE).
check_arm64() {
    local dir=$package/arm64 dll=$package/arm64/pvw.dll file tables
    for file in pvw.dll pvw-render.exe pvw.dll.debug; do
        llvm-objdump-14 -f "$dir/$file" | grep -q 'file format coff-arm64' ||
            fail "arm64/$file is not coff-arm64"
    done
    # The debug file is found by the DLL's debug link, not by a stamp: it keeps none.
    tables=$(llvm-objdump-14 -p "$dir/pvw.dll.debug")
    grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<<"$tables" ||
        fail "arm64/pvw.dll.debug carries a time stamp"
    ! llvm-objdump-14 -h "$dll" | grep -q '\.debug_' || fail "arm64/pvw.dll is not stripped"
    llvm-readobj-14 --string-dump=.gnu_debuglink "$dll" | grep -q '\] pvw\.dll\.debug$' ||
        fail "arm64/pvw.dll has no debug link to pvw.dll.debug"
    # LLVM's tools go to the PDB, so nothing below follows the link: its CRC, which a debugger
    # that does follow it checks, is checked here.
    python3 - "$dll" "$dir/pvw.dll.debug" <<'PYTHON' ||
import subprocess, sys, zlib
dump = subprocess.run(["llvm-readobj-14", "--hex-dump=.gnu_debuglink", sys.argv[1]],
                      capture_output=True, text=True, check=True).stdout
words = []
for line in dump.splitlines():
    fields = line.split()
    if fields and fields[0].startswith("0x"):
        for field in fields[1:5]:
            if len(field) % 2 or any(c not in "0123456789abcdef" for c in field):
                break
            words.append(field)
link = bytes.fromhex("".join(words))
# The name, its NUL, padding to 4 bytes, then the CRC-32 of the debug file, little-endian.
at = (link.index(b"\0") + 4) & ~3
with open(sys.argv[2], "rb") as stream:
    sys.exit(link[at:at + 4] != zlib.crc32(stream.read()).to_bytes(4, "little"))
PYTHON
        fail "arm64/pvw.dll's debug link does not carry the CRC of pvw.dll.debug"
    local ordinal export line
    # The DLL's CodeView record sends LLVM's tools to the PDB, never through the link: the
    # DWARF is read from the debug file itself.
    find_arm64_exports "$dll"
    for ordinal in 1 2 3; do
        export=${EXPORTS[ordinal - 1]}
        line=$(llvm-addr2line-14 -f -e "$dir/pvw.dll.debug" "${ARM64_EXPORT_ADDRESSES[ordinal - 1]}" |
            paste -sd' ')
        [[ $line == "$export ./plugin/"*.cpp:[0-9]* ]] ||
            fail "arm64: ordinal $ordinal resolves to '$line', not $export in its source"
    done
    pass "arm64: stripped, linked to pvw.dll.debug by name and CRC, exports found in it"
    check_arm64_pdb "$dir"
    RUN_WINE=$PVW_ARM64_WINE check_pictures arm64 "$dir" "$arm64_reference" "$PVW_ARM64_WINE_PREFIX"
}

# The PDB beside the ARM64 DLL, as a Windows debugger takes it: named by the DLL's CodeView
# record without a folder, of the same GUID and age, holding the exports' functions and their
# source lines, and naming no folder of the machine that built it (every path it holds hangs
# from the fixed base the link gives it).
check_arm64_pdb() { # DIR
    local dir=$1 record summary guid age bytes expected_guid base=/pattern-preview
    record=$(llvm-readobj-14 --coff-debug-directory "$dir/pvw.dll")
    grep -q '^ *PDBFileName: pvw\.pdb$' <<<"$record" ||
        fail "arm64/pvw.dll's CodeView record does not name pvw.pdb alone"
    summary=$(llvm-pdbutil-14 dump --summary "$dir/pvw.pdb")
    guid=$(sed -n 's/^ *GUID: {\(.*\)}$/\1/p' <<<"$summary" | tr -d '-')
    age=$(sed -n 's/^ *Age: \([0-9]*\)$/\1/p' <<<"$summary")
    # The record holds the GUID's bytes; its first three fields are little-endian.
    bytes=$(sed -n 's/^ *PDBGUID: (\(.*\))$/\1/p' <<<"$record" | tr -d ' ')
    expected_guid=${bytes:6:2}${bytes:4:2}${bytes:2:2}${bytes:0:2}${bytes:10:2}${bytes:8:2}
    expected_guid+=${bytes:14:2}${bytes:12:2}${bytes:16:16}
    [ -n "$guid" ] && [ "$guid" = "$expected_guid" ] ||
        fail "arm64/pvw.pdb has GUID $guid, arm64/pvw.dll asks for $expected_guid"
    grep -q "^ *PDBAge: $age\$" <<<"$record" || fail "arm64/pvw.pdb has age $age, not the DLL's"

    local publics export
    publics=$(llvm-pdbutil-14 dump --summary --publics "$dir/pvw.pdb")
    for export in "${EXPORTS[@]}" DllMain; do
        grep -A1 "S_PUB32 .*\`$export\`$" <<<"$publics" | grep -q 'flags = function' ||
            fail "arm64/pvw.pdb has no public function $export"
    done

    # From the DLL and the PDB alone: each export's address (check_arm64 found them in the
    # same DLL) leads to its source line.
    local alone=$work/pdb-alone ordinal line
    mkdir -p "$alone"
    cp "$dir/pvw.dll" "$dir/pvw.pdb" "$alone/"
    for ordinal in 1 2 3; do
        export=${EXPORTS[ordinal - 1]}
        line=$(llvm-symbolizer-14 --obj="$alone/pvw.dll" "${ARM64_EXPORT_ADDRESSES[ordinal - 1]}" | paste -sd' ')
        [[ $line == "$export $base/plugin/"*.cpp:[0-9]*:* ]] ||
            fail "arm64: ordinal $ordinal resolves from the PDB to '$line', not $export in its source"
    done
    rm -rf "$alone"

    # Every folder the PDB names, from LLVM's reading of it (modules, source files, the
    # linker's record of its folder and command), and a last look at both files' strings.
    local linker named
    linker=$(llvm-pdbutil-14 dump --modules "$dir/pvw.pdb" |
        sed -n 's/^ *Mod 0*\([0-9][0-9]*\) | `\* Linker \*`.*/\1/p')
    [ -n "$linker" ] || fail "arm64/pvw.pdb has no linker module"
    linker=$(llvm-pdbutil-14 dump --symbols --modi="$linker" "$dir/pvw.pdb")
    [ "$(sed -n '/^ *- cwd$/{n;s/^ *- //p}' <<<"$linker")" = "$base" ] ||
        fail "arm64/pvw.pdb's linker record does not name $base as its folder"
    named=$( {
        llvm-pdbutil-14 dump --modules --files "$dir/pvw.pdb"
        printf '%s\n' "$linker"
        strings -n 4 "$dir/pvw.pdb" "$dir/pvw.dll"
    } | grep -oE '(^|[^A-Za-z0-9_.~+:/-])/[A-Za-z0-9_.~+-]+/[^ `:]*' | sed 's|^[^/]*||' |
        grep -v "^$base/" | LC_ALL=C sort -u | head -5) || true
    [ -z "$named" ] || fail "arm64: pvw.pdb or pvw.dll names folders of the build: $named"
    pass "arm64: pvw.pdb matches pvw.dll (GUID $guid, age $age), names its exports, no build folder"
}

check_machine x86 i686-w64-mingw32 pei-i386 "$x86_reference" "${WINEPREFIX:-$HOME/.wine}"
if [[ " ${machines[*]} " == *" x64 "* ]]; then
    check_machine x64 x86_64-w64-mingw32 pei-x86-64 "$x64_reference" \
        "${PVW_WINE64_PREFIX:-${WINEPREFIX:-$HOME/.wine}}"
else
    printf 'not checked: x64 (no x64 build in %s, none in the package)\n' "${x64_reference:-(none given)}"
fi
if [[ " ${machines[*]} " == *" arm64 "* ]]; then
    [ -n "${PVW_ARM64_WINE:-}" ] && [ -n "${PVW_ARM64_WINE_PREFIX:-}" ] ||
        fail "arm64: PVW_ARM64_WINE and PVW_ARM64_WINE_PREFIX are needed to run its programs"
    check_arm64
else
    printf 'not checked: arm64 (no arm64 build in %s, none in the package)\n' "${arm64_reference:-(none given)}"
fi
printf '%d passed, 0 failed\n' "$passed"
