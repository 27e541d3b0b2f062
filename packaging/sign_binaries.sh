#!/usr/bin/env bash
# Signs Windows binaries in place with Authenticode (SHA-256), with osslsigncode.
#   sign_binaries.sh EPOCH FILE...
# The certificate and key come from PVW_SIGN_CERT and PVW_SIGN_KEY (PEM; PVW_SIGN_PASSWORD
# when the key is encrypted) or from PVW_SIGN_PKCS12 with PVW_SIGN_PASSWORD. The signing time
# is EPOCH, so that the same files and key give the same bytes. The credentials are checked
# before any file is touched: a missing, unreadable or wrong one (a password that does not
# open it, a key that is not the certificate's) stops with a message and nothing signed.
set -euo pipefail

fail() { printf 'sign: %s\n' "$*" >&2; exit 1; }

[ $# -ge 2 ] || fail "usage: sign_binaries.sh EPOCH FILE..."
epoch=$1
shift
[[ $epoch =~ ^[0-9]+$ ]] || fail "the signing time '$epoch' is not seconds since 1970"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (Debian package osslsigncode)"
command -v openssl >/dev/null || fail "openssl is missing (Debian package openssl)"

readable() { # FILE VARIABLE
    [ -f "$1" ] && [ -r "$1" ] || fail "$2 names '$1', which is not a readable file"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
cert=$work/certificates.pem key=$work/key.pem

if [ -n "${PVW_SIGN_PKCS12:-}" ]; then
    [ -z "${PVW_SIGN_CERT:-}" ] && [ -z "${PVW_SIGN_KEY:-}" ] ||
        fail "give PVW_SIGN_PKCS12, or PVW_SIGN_CERT and PVW_SIGN_KEY, not both"
    readable "$PVW_SIGN_PKCS12" PVW_SIGN_PKCS12
    [ -n "${PVW_SIGN_PASSWORD+set}" ] ||
        fail "PVW_SIGN_PKCS12 needs PVW_SIGN_PASSWORD (set it empty for a file without one)"
    # The signer's certificate first, then the chain the file carries.
    openssl pkcs12 -in "$PVW_SIGN_PKCS12" -passin env:PVW_SIGN_PASSWORD -nokeys -clcerts \
        -out "$cert" 2>/dev/null &&
        openssl pkcs12 -in "$PVW_SIGN_PKCS12" -passin env:PVW_SIGN_PASSWORD -nokeys -cacerts \
            -out "$work/chain.pem" 2>/dev/null &&
        cat "$work/chain.pem" >>"$cert" &&
        openssl pkcs12 -in "$PVW_SIGN_PKCS12" -passin env:PVW_SIGN_PASSWORD -nocerts -nodes \
            -out "$key" 2>/dev/null ||
        fail "cannot open PVW_SIGN_PKCS12 '$PVW_SIGN_PKCS12': the password PVW_SIGN_PASSWORD is wrong or it is no PKCS#12 file"
elif [ -n "${PVW_SIGN_CERT:-}" ] || [ -n "${PVW_SIGN_KEY:-}" ]; then
    [ -n "${PVW_SIGN_CERT:-}" ] || fail "PVW_SIGN_KEY is set but not PVW_SIGN_CERT, its certificate"
    [ -n "${PVW_SIGN_KEY:-}" ] || fail "PVW_SIGN_CERT is set but not PVW_SIGN_KEY, its private key"
    readable "$PVW_SIGN_CERT" PVW_SIGN_CERT
    readable "$PVW_SIGN_KEY" PVW_SIGN_KEY
    openssl x509 -in "$PVW_SIGN_CERT" -noout 2>/dev/null ||
        fail "PVW_SIGN_CERT '$PVW_SIGN_CERT' holds no PEM certificate"
    cp "$PVW_SIGN_CERT" "$cert"
    password=()
    [ -z "${PVW_SIGN_PASSWORD+set}" ] || password=(-passin env:PVW_SIGN_PASSWORD)
    openssl pkey -in "$PVW_SIGN_KEY" ${password[@]+"${password[@]}"} -out "$key" \
        </dev/null 2>/dev/null ||
        fail "PVW_SIGN_KEY '$PVW_SIGN_KEY' holds no PEM private key that PVW_SIGN_PASSWORD opens"
else
    fail "no signing credentials: set PVW_SIGN_CERT and PVW_SIGN_KEY (PEM), or PVW_SIGN_PKCS12 and PVW_SIGN_PASSWORD"
fi

# The first certificate is the signer's: its public key must be the key's.
[ "$(openssl x509 -in "$cert" -noout -pubkey 2>/dev/null)" = "$(openssl pkey -in "$key" -pubout 2>/dev/null)" ] ||
    fail "the private key is not the key of the certificate (the first one in the file)"

for file in "$@"; do
    readable "$file" "the list of files to sign"
    rm -f "$work/signed"
    if ! osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n "Pattern Preview" \
            -time "$epoch" -in "$file" -out "$work/signed" >"$work/log" 2>&1; then
        cat "$work/log" >&2
        fail "osslsigncode could not sign $file"
    fi
    cat "$work/signed" >"$file"
done
