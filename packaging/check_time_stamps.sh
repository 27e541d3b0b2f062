#!/usr/bin/env bash
# Checks the PE time stamps by which a debugger and a symbol store know each binary (with its
# SizeOfImage), computed here apart from the tool that wrote them (pe_time_stamp.py): the
# first four bytes of the SHA-256 of the file up to its certificate table, with the stamp,
# the CheckSum and the table's directory entry read as zero. No two binaries share one, and
# a CheckSum that is set is valid.
#   check_time_stamps.sh FILE...
set -euo pipefail
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stamps=''
for file in "$@"; do
    header=$(od -An -tu4 -j60 -N4 "$file" | tr -d ' ')
    magic=$(od -An -tx2 -j$((header + 24)) -N2 "$file" | tr -d ' ')
    case $magic in
        010b) entry=$((header + 24 + 128)) ;;
        020b) entry=$((header + 24 + 144)) ;;
        *) fail "$file: unknown optional header $magic" ;;
    esac
    offset=$(od -An -tu4 -j$entry -N4 "$file" | tr -d ' ')
    length=$(stat -c %s "$file")
    [ "$offset" -eq 0 ] || length=$offset
    head -c "$length" "$file" >"$work/unstamped"
    for field in $((header + 8)):4 $((header + 88)):4 $entry:8; do
        head -c "${field#*:}" /dev/zero |
            dd of="$work/unstamped" bs=1 seek="${field%:*}" conv=notrunc status=none
    done
    derived=$(sha256sum "$work/unstamped" | cut -c1-8)
    stamp=$(od -An -tx1 -j$((header + 8)) -N4 "$file" | tr -d ' ')
    [ "$stamp" = "$derived" ] && [ "$stamp" != 00000000 ] ||
        fail "$file: its time stamp holds $stamp, its contents give $derived"
    # osslsigncode says "PE checksum" when it is right, "Current" and "Calculated" when not.
    said=$(osslsigncode verify -in "$file" 2>&1 | grep 'PE checksum' || true)
    [ -n "$said" ] || fail "$file: osslsigncode did not read its CheckSum"
    grep -q 'Current PE checksum *: 00000000$' <<<"$said" || ! grep -q Calculated <<<"$said" ||
        fail "$file: its CheckSum is wrong: $(paste -sd' ' <<<"$said")"
    stamps+="$stamp $file"$'\n'
done
alike=$(awk '{print $1}' <<<"$stamps" | LC_ALL=C sort | uniq -d)
[ -z "$alike" ] || fail "binaries share a time stamp: $(grep -F "$alike" <<<"$stamps" | paste -sd' ')"
