#!/usr/bin/env bash
# Japanese, Chinese and Korean arguments given to ./run preview in a Japanese locale reach
# the plug-in intact: a stand-in DLL writes down the list it receives.
#   arguments_test.sh ROOT BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/run_checks.sh" "$1"
build=$2
mkdir "$scratch/stand-in"
cp "$build/bin/pvw-recorder.dll" "$scratch/stand-in/pvw.dll"
export LC_ALL=ja_JP.UTF-8

text=社外秘 chinese=机密文件 korean=기밀
call ./run preview --plugin stand-in/pvw.dll --no-defaults "cc_copyguard_text=$text" \
    "text=$chinese $korean" --out "$text.png"
[ $status -eq 0 ] || fail "status $status: $err"
received=$(cat "$scratch/pvw-received.txt")
[ "$received" = "cc_copyguard_text=$text"$'\n'"text=$chinese $korean" ] ||
    fail "the plug-in received: $received"
[ -f "$scratch/$text.png" ] || fail "no $text.png: $(ls "$scratch")"
pass "the plug-in received $text and '$chinese $korean'; the picture is $text.png"

call ./run preview --plugin stand-in/pvw.dll "cc_copyguard_text=$text"
received=$(cat "$scratch/pvw-received.txt")
grep -qxF "cc_copyguard_text=$text" <<<"$received" && grep -qx 'documentsize_x=2100' <<<"$received" &&
    [ "$(grep -c '^cc_copyguard_text=' <<<"$received")" -eq 1 ] ||
    fail "over the defaults the plug-in received: $received"
pass "over the defaults: $text in place of the default text, the page size kept"
finish
