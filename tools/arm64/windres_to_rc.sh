#!/usr/bin/env bash
# windres_to_rc.sh [-O coff] [-DNAME[=VALUE]] [-IDIR] [other flags] SOURCE.rc OBJECT: CMake
# calls the resource compiler of a GNU toolchain windres-style; Zig's rc takes rc.exe's
# options. The output is a .res file, which the linker takes as it is.
set -euo pipefail
args=() positional=()
while [ $# -gt 0 ]; do
    case $1 in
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
[ ${#positional[@]} -eq 2 ] || { echo "windres_to_rc.sh: SOURCE and OBJECT expected" >&2; exit 2; }
exec "$PVW_ZIG" rc ${args[@]+"${args[@]}"} /fo "${positional[1]}" -- "${positional[0]}"
