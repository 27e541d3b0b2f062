#!/usr/bin/env bash
# contained_test.sh SECONDS COMMAND [ARGUMENT...]: a test's command, run so that nothing it
# leaves behind keeps CTest waiting, and nothing of it outlives it.
# - Its output goes to a file, printed when it ends. CTest waits for the end of a test's
#   pipes, not of its process, and a program that inherited them keeps them open: a Wine
#   server, service or desktop the test started, which lives on for other tests, holds that
#   file instead.
# - It runs in a process group of its own (timeout's), ended at SECONDS; when it ends, what
#   is left of the group is ended, and so are the programs it started that left the group
#   (Wine gives a detached program a session of its own), known by a mark in their
#   environment. Wine's own programs and servers are shared by every test: Wine ends them.
set -u
limit=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/pvw-test-XXXXXX")
mark=$$-$RANDOM-$RANDOM
export PVW_TEST_MARK=$mark
group=''

left_programs() {
    local environ pid command
    for environ in $(grep -lzxF "PVW_TEST_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != $$ ] || continue
        command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || continue
        case $command in
            # The arm64 Wine's programs are named after qemu and the loader.
            *wineserver* | [A-Za-z]:\\[Ww][Ii][Nn][Dd][Oo][Ww][Ss]\\* | \
                *" "[A-Za-z]:\\[Ww][Ii][Nn][Dd][Oo][Ww][Ss]\\*) ;;
            *) printf '%s\n' "$pid" ;;
        esac
    done
}

finish() {
    [ -z "$group" ] || kill -KILL -- "-$group" 2>/dev/null
    local left
    left=$(left_programs)
    [ -z "$left" ] || kill -KILL $left 2>/dev/null
    cat "$log"
    rm -f "$log"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
timeout --kill-after=10 "$limit" "$@" </dev/null >"$log" 2>&1 &
group=$!
status=0
wait "$group" || status=$?
[ $status -ne 124 ] || printf 'contained_test.sh: the test was ended after %s s\n' "$limit" >>"$log"
exit $status
