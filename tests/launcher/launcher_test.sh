#!/usr/bin/env bash
# What tests/support/contained_test.sh guarantees, under CTest, with a test program whose Wine
# leaves a program behind (lingering_child.exe): run bare, CTest ends the test at its time
# limit and then waits for its pipes for good; through the launcher the test passes at once
# and nothing of it is left; a test that hangs itself is ended at the launcher's limit.
#   launcher_test.sh CTEST LINGERING_CHILD WINE...
set -euo pipefail
ctest=$1 program=$2
shift 2
wine=("$@")
launcher=$(cd "$(dirname "$0")/../support" && pwd)/contained_test.sh
scratch=$(mktemp -d)
# Every process of these runs carries the mark, and Wine hands it to the programs it starts.
mark=pvw-launcher-test-$$-$RANDOM
export PVW_LAUNCHER_TEST_MARK=$mark

marked() {
    local proc
    for proc in /proc/[0-9]*; do
        { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null |
            grep -qxF "PVW_LAUNCHER_TEST_MARK=$mark" && printf '%s\n' "${proc#/proc/}"
    done
    return 0
}
trap 'end_marked; rm -rf "$scratch"' EXIT
fail() { printf 'FAILED: %s\n' "$*"; exit 1; }
pass() { printf 'ok: %s\n' "$*"; }

# A CTest folder holding one test, t, with CTest's time limit (none: "") and a command.
ctest_folder() { # NAME TIMEOUT COMMAND...
    local folder=$scratch/$1 timeout=$2 word words=''
    shift 2
    mkdir -p "$folder"
    for word in "$@"; do words+=" [==[$word]==]"; done
    printf 'add_test(t%s)\n' "$words" >"$folder/CTestTestfile.cmake"
    [ -z "$timeout" ] ||
        printf 'set_tests_properties(t PROPERTIES TIMEOUT %s)\n' "$timeout" >>"$folder/CTestTestfile.cmake"
}

# Runs CTest in the folder for at most BOUND seconds: status, seconds taken, output.
status=0 seconds=0 out=''
run_ctest() { # NAME BOUND
    local start=$SECONDS
    status=0
    out=$(cd "$scratch/$1" && timeout "$2" "$ctest" --verbose 2>&1 </dev/null) || status=$?
    seconds=$((SECONDS - start))
}

# The test program's processes still running.
left_behind() {
    local pid
    for pid in $(marked); do
        grep -q 'lingering' "/proc/$pid/cmdline" 2>/dev/null && printf '%s\n' "$pid"
    done
    return 0
}
# Only the program's own: a Wine server or service it started is shared with the tests.
end_marked() {
    local left
    left=$(left_behind)
    [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
}

# Bare, the program's child holds CTest's pipe: a passing test never ends, or fails at
# CTest's time limit.
ctest_folder bare '' "${wine[@]}" "$program"
run_ctest bare 20
[ $status -eq 124 ] || fail "bare: CTest ended (status $status after $seconds s): $out"
[ -n "$(left_behind)" ] || fail "bare: no program of the test was left"
end_marked
ctest_folder bare_limited 5 "${wine[@]}" "$program"
run_ctest bare_limited 20
[ $status -ne 0 ] && [ $status -ne 124 ] && grep -q '\*\*\*Timeout' <<<"$out" ||
    fail "bare, with a time limit: status $status after $seconds s: $out"
end_marked
pass "bare: the program left holds CTest's pipe; CTest still waits after 20 s, or fails the test at its limit"

ctest_folder contained 60 bash "$launcher" 30 "${wine[@]}" "$program"
run_ctest contained 50
[ $status -eq 0 ] || fail "through the launcher: status $status after $seconds s: $out"
[ $seconds -lt 30 ] || fail "through the launcher: $seconds s"
grep -q 'the lingering child runs' <<<"$out" || fail "the test's output is lost: $out"
[ -z "$(left_behind)" ] || fail "through the launcher, the test left: $(left_behind)"
pass "through the launcher: passed in $seconds s, its output printed, nothing of it left"

ctest_folder hanging 60 bash "$launcher" 5 "${wine[@]}" "$program" --hang
run_ctest hanging 50
[ $status -ne 0 ] && [ $status -ne 124 ] || fail "a hanging test: status $status after $seconds s: $out"
grep -q 'the test was ended after 5 s' <<<"$out" || fail "a hanging test: $out"
[ $seconds -lt 30 ] || fail "a hanging test: $seconds s"
[ -z "$(left_behind)" ] || fail "a hanging test left: $(left_behind)"
pass "a hanging test: ended at the launcher's 5 s, failed in $seconds s, nothing of it left"
