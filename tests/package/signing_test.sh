#!/usr/bin/env bash
# The signed vendor package: with a throwaway certificate, every binary signed, verified and
# still painting on every machine, the same bytes twice and from PEM or PKCS#12, a flipped
# byte caught, and missing or wrong credentials stopped with a clear message and no package.
#   signing_test.sh SOURCE_DIR BUILD_DIR X86_BIN X64_BIN [ARM64_BIN]
# (the ARM64 programs run through PVW_ARM64_WINE in PVW_ARM64_WINE_PREFIX)
set -euo pipefail
source_dir=$1 build_dir=$2 x86=$3 x64=$4 arm64=${5:-}
version=$(cat "$build_dir/pvw-version.txt")
name=pattern-preview-$version
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset PVW_SIGN_CERT PVW_SIGN_KEY PVW_SIGN_PKCS12 PVW_SIGN_PASSWORD

# A throwaway root and code-signing certificates it issued, as a vendor's come: the PEM file
# holds the signer's certificate, then the root; the PKCS#12 file both, and the key.
openssl req -x509 -newkey rsa:3072 -sha256 -days 30 -nodes -subj "/CN=Pattern Preview test root" \
    -keyout "$work/root.key" -out "$work/root.pem" </dev/null 2>/dev/null ||
    fail "openssl could not make a root certificate"
printf 'extendedKeyUsage=codeSigning\n' >"$work/code-signing.ext"
certificate() { # NAME: NAME.pem (with the root) and NAME.key
    openssl req -newkey rsa:3072 -sha256 -nodes -subj "/CN=Pattern Preview test $1" \
        -keyout "$work/$1.key" -out "$work/$1.csr" </dev/null 2>/dev/null &&
        openssl x509 -req -in "$work/$1.csr" -CA "$work/root.pem" -CAkey "$work/root.key" \
            -set_serial "0x$(od -An -tx8 -N8 /dev/urandom | tr -d ' ')" -days 30 -sha256 \
            -extfile "$work/code-signing.ext" -out "$work/$1.pem" 2>/dev/null ||
        fail "openssl could not make the certificate $1"
    cat "$work/root.pem" >>"$work/$1.pem"
}
certificate signer
certificate other
openssl pkcs12 -export -in "$work/signer.pem" -inkey "$work/signer.key" -out "$work/signer.p12" \
    -passout pass:secret </dev/null || fail "openssl could not make a PKCS#12 file"

make() { # DIST [VARIABLE=VALUE ...]: a signed package, exit status kept in made
    local dist=$1
    shift
    made=0
    env "$@" "$source_dir/packaging/make_package.sh" --dist "$dist" --version "$version" \
        --x86 "$x86" --x64 "$x64" ${arm64:+--arm64 "$arm64"} --sign >/dev/null \
        2>"$work/make.err" || made=$?
}

make "$work/pem" PVW_SIGN_CERT="$work/signer.pem" PVW_SIGN_KEY="$work/signer.key"
[ $made -eq 0 ] || { [ $made -eq 3 ] && [ ! -f "$x64/pvw.dll" ]; } || fail "signing: $(cat "$work/make.err")"
sleep 1 # a second later, so that a signing time taken from the clock would show
make "$work/again" PVW_SIGN_CERT="$work/signer.pem" PVW_SIGN_KEY="$work/signer.key"
cmp "$work/pem/$name.zip" "$work/again/$name.zip" || fail "two signed packages of one build differ"
make "$work/p12" PVW_SIGN_PKCS12="$work/signer.p12" PVW_SIGN_PASSWORD=secret
cmp "$work/pem/$name.zip" "$work/p12/$name.zip" || fail "the PKCS#12 file signs other bytes than its PEM pair"
echo "ok: two signed packages are the same bytes, from the PEM pair and from the PKCS#12 file"

package=$work/pem/$name
mapfile -t binaries < <(cd "$package" && find . -name '*.dll' -o -name '*.exe' | LC_ALL=C sort)
[ ${#binaries[@]} -ge 4 ] || fail "the package holds ${#binaries[@]} binaries"
for binary in "${binaries[@]}"; do
    osslsigncode verify -CAfile "$work/root.pem" -in "$package/$binary" >"$work/verify" 2>&1 ||
        { cat "$work/verify"; fail "$binary: its signature does not verify"; }
    grep -q 'Message digest algorithm *: SHA256' "$work/verify" || fail "$binary is not signed with SHA-256"
done
echo "ok: ${#binaries[@]} binaries signed with SHA-256, each verifies"

# A byte of the code changed after signing: the digest no longer matches.
cp "$package/x86/pvw.dll" "$work/flipped.dll"
offset=$(($(stat -c %s "$work/flipped.dll") / 3))
byte=$(od -An -tu1 -j$offset -N1 "$work/flipped.dll" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 1)))" | dd of="$work/flipped.dll" bs=1 seek=$offset conv=notrunc status=none
if osslsigncode verify -CAfile "$work/root.pem" -in "$work/flipped.dll" >/dev/null 2>&1; then
    fail "a DLL with a flipped byte still verifies"
fi
echo "ok: a flipped byte fails the verification"

# The package check of a vendor: files, bill and checksums of the signed files, every
# signature verified, each machine's signed DLL loading and painting the build's picture.
PVW_EXPECT_SIGNED=1 PVW_SIGN_CA_FILE=$work/root.pem \
    "$source_dir/packaging/check_package.sh" "$work/pem/$name.zip" "$x86" "$x64" $arm64

# Signed afterwards, file by file, as a vendor with a tool of its own would: the checksums
# written again by the command INTEGRATING.md gives, the package passes the same check.
"$source_dir/packaging/make_package.sh" --dist "$work/plain" --version "$version" --x86 "$x86" \
    --x64 "$x64" ${arm64:+--arm64 "$arm64"} >/dev/null 2>&1 || [ $? -eq 3 ] || fail "no unsigned package"
for binary in "${binaries[@]}"; do
    osslsigncode sign -certs "$work/signer.pem" -key "$work/signer.key" -h sha256 \
        -n "Pattern Preview" -in "$work/plain/$name/$binary" -out "$work/signed" >/dev/null ||
        fail "osslsigncode could not sign $binary"
    mv "$work/signed" "$work/plain/$name/$binary"
done
block=$(awk '/signing_test.sh runs this block/ {found = 1; next}
             found && /^```sh$/ {inside = 1; next} inside && /^```$/ {exit} inside' \
        "$source_dir/INTEGRATING.md")
[ -n "$block" ] || fail "INTEGRATING.md has no command that writes the checksums again"
(cd "$work/plain/$name" && bash -euo pipefail -c "$block") || fail "INTEGRATING.md's command failed"
rm "$work/plain/$name.zip"
python3 "$source_dir/packaging/reproducible_zip.py" "$work/plain/$name" "$work/plain/$name.zip" 315532800
PVW_EXPECT_SIGNED=1 PVW_SIGN_CA_FILE=$work/root.pem \
    "$source_dir/packaging/check_package.sh" "$work/plain/$name.zip" "$x86" "$x64" $arm64 |
    grep -E '^ok: (SHA256SUMS|sbom|binaries)|passed|FAILED' || fail "the package signed afterwards fails its check"
echo "ok: signed afterwards with INTEGRATING.md's command, the package passes its check"

# Credentials missing or wrong: the message says what, and no package is left.
while IFS='|' read -r expected settings; do
    eval "set -- $settings"
    rm -rf "$work/refused"
    make "$work/refused" "$@"
    [ $made -ne 0 ] || fail "signed with $settings"
    grep -qF "$expected" "$work/make.err" || fail "with $settings: $(cat "$work/make.err")"
    [ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "with $settings a package is left: $(ls "$work/refused")"
done <<TABLE
no signing credentials|
PVW_SIGN_CERT is set but not PVW_SIGN_KEY|PVW_SIGN_CERT=$work/signer.pem
PVW_SIGN_KEY is set but not PVW_SIGN_CERT|PVW_SIGN_KEY=$work/signer.key
which is not a readable file|PVW_SIGN_CERT=$work/missing.pem PVW_SIGN_KEY=$work/signer.key
holds no PEM certificate|PVW_SIGN_CERT=$work/signer.key PVW_SIGN_KEY=$work/signer.key
holds no PEM private key|PVW_SIGN_CERT=$work/signer.pem PVW_SIGN_KEY=$work/signer.pem
is not the key of the certificate|PVW_SIGN_CERT=$work/signer.pem PVW_SIGN_KEY=$work/other.key
needs PVW_SIGN_PASSWORD|PVW_SIGN_PKCS12=$work/signer.p12
the password PVW_SIGN_PASSWORD is wrong|PVW_SIGN_PKCS12=$work/signer.p12 PVW_SIGN_PASSWORD=wrong
not both|PVW_SIGN_PKCS12=$work/signer.p12 PVW_SIGN_PASSWORD=secret PVW_SIGN_KEY=$work/signer.key
TABLE
echo "ok: missing, unreadable and wrong credentials are refused by name, and leave no package"
