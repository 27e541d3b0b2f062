#!/usr/bin/env bash
# windres_to_rc.sh [-DNAME[=VALUE]] [-I DIR] [/fo OBJECT] SOURCE.rc [OBJECT]: the resource
# compiler as CMake calls it (with -D and -I as for a GNU toolchain, the output windres-style
# or rc.exe-style), for Zig's rc, which takes rc.exe's options. The output is a .res file,
# which the linker takes as it is. Repeated IDC_STATIC ids in dialogs are the custom, not
# a fault: /y.
set -euo pipefail
args=() positional=() output=''
while [ $# -gt 0 ]; do
    case $1 in
        /fo) output=$2; shift ;;
        /fo*) output=${1#/fo} ;;
        -O | --output-format) shift ;;
        -O*) ;;
        -D) args+=(/d "$2"); shift ;;
        -D*) args+=(/d "${1#-D}") ;;
        -I) args+=(/i "$2"); shift ;;
        -I*) args+=(/i "${1#-I}") ;;
        -*) ;;
        *) positional+=("$1") ;;
    esac
    shift
done
[ -z "$output" ] && [ ${#positional[@]} -eq 2 ] && output=${positional[1]}
[ -n "$output" ] && [ ${#positional[@]} -ge 1 ] ||
    { echo "windres_to_rc.sh: SOURCE and OBJECT expected" >&2; exit 2; }
exec "$PVW_ZIG" rc /y ${args[@]+"${args[@]}"} /fo "$output" -- "${positional[0]}"
