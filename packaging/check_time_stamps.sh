#!/usr/bin/env bash
# Checks the PE time stamps by which a debugger and a symbol store know each binary (with its
# SizeOfImage), computed here apart from the tool that wrote them (pe_time_stamp.py): the
# first four bytes of the SHA-256 of the file up to its certificate table, with the stamp,
# the CheckSum, the table's directory entry and the time fields of the debug directory's
# entries read as zero. Those entries carry the same stamp, no two binaries share one, and a
# CheckSum that is set is valid.
#   check_time_stamps.sh FILE...
set -euo pipefail
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }

number() { # FILE OFFSET BYTES: the little-endian number there
    od -An -tu"$3" -j"$2" -N"$3" "$1" | tr -d ' '
}

# The file offsets of the time fields of the debug directory's entries (28 bytes each).
debug_stamps() { # FILE HEADER DIRECTORY-ENTRY
    local file=$1 header=$2 rva size sections table index at address raw_size raw
    rva=$(number "$file" "$3" 4) size=$(number "$file" $(($3 + 4)) 4)
    [ "$size" -gt 0 ] || return 0
    sections=$(number "$file" $((header + 6)) 2)
    table=$((header + 24 + $(number "$file" $((header + 20)) 2)))
    for ((index = 0; index < sections; index++)); do
        at=$((table + 40 * index))
        address=$(number "$file" $((at + 12)) 4) raw_size=$(number "$file" $((at + 16)) 4)
        raw=$(number "$file" $((at + 20)) 4)
        if [ "$address" -le "$rva" ] && [ $((rva + size)) -le $((address + raw_size)) ]; then
            seq $((raw + rva - address + 4)) 28 $((raw + rva - address + size - 1))
            return 0
        fi
    done
    fail "$file: its debug directory is in no section"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stamps=''
for file in "$@"; do
    header=$(number "$file" 60 4)
    magic=$(od -An -tx2 -j$((header + 24)) -N2 "$file" | tr -d ' ')
    case $magic in
        010b) entry=$((header + 24 + 128)) debug=$((header + 24 + 144)) ;;
        020b) entry=$((header + 24 + 144)) debug=$((header + 24 + 160)) ;;
        *) fail "$file: unknown optional header $magic" ;;
    esac
    fields=$(debug_stamps "$file" "$header" "$debug") || { printf '%s\n' "$fields"; exit 1; }
    mapfile -t debug_fields <<<"$fields"
    [ -n "$fields" ] || debug_fields=()
    offset=$(number "$file" "$entry" 4)
    length=$(stat -c %s "$file")
    [ "$offset" -eq 0 ] || length=$offset
    head -c "$length" "$file" >"$work/unstamped"
    for field in $((header + 8)):4 $((header + 88)):4 $entry:8 "${debug_fields[@]/%/:4}"; do
        head -c "${field#*:}" /dev/zero |
            dd of="$work/unstamped" bs=1 seek="${field%:*}" conv=notrunc status=none
    done
    derived=$(sha256sum "$work/unstamped" | cut -c1-8)
    stamp=$(od -An -tx1 -j$((header + 8)) -N4 "$file" | tr -d ' ')
    [ "$stamp" = "$derived" ] && [ "$stamp" != 00000000 ] ||
        fail "$file: its time stamp holds $stamp, its contents give $derived"
    for field in "${debug_fields[@]}"; do
        [ "$(od -An -tx1 -j"$field" -N4 "$file" | tr -d ' ')" = "$stamp" ] ||
            fail "$file: a debug directory entry's time is not the stamp $stamp"
    done
    # osslsigncode says "PE checksum" when it is right, "Current" and "Calculated" when not.
    said=$(osslsigncode verify -in "$file" 2>&1 | grep 'PE checksum' || true)
    [ -n "$said" ] || fail "$file: osslsigncode did not read its CheckSum"
    grep -q 'Current PE checksum *: 00000000$' <<<"$said" || ! grep -q Calculated <<<"$said" ||
        fail "$file: its CheckSum is wrong: $(paste -sd' ' <<<"$said")"
    stamps+="$stamp $file"$'\n'
done
alike=$(awk '{print $1}' <<<"$stamps" | LC_ALL=C sort | uniq -d)
[ -z "$alike" ] || fail "binaries share a time stamp: $(grep -F "$alike" <<<"$stamps" | paste -sd' ')"
