#!/usr/bin/env bash
# A layer's sources find the headers of their own layer and of those below, and no header of
# a layer above: each +HEADER must be found, each -HEADER not, with the layer's include folders.
# Usage: check_layers.sh COMPILER LAYER FOLDERS(;-separated) [+HEADER|-HEADER]...
set -euo pipefail
compiler=$1 layer=$2 folders=$3
shift 3
flags=()
IFS=';' read -ra dirs <<<"$folders"
for dir in "${dirs[@]}"; do
    [ -n "$dir" ] && flags+=("-I$dir")
done
status=0
for wanted in "$@"; do
    header=${wanted:1}
    if [ "${wanted:0:1}" = + ]; then
        test='#if !__has_include("'$header'")'
        what="does not find $header"
    else
        test='#if __has_include("'$header'")'
        what="reaches up to $header"
    fi
    if ! printf '%s\n#error\n#endif\n' "$test" | "$compiler" -E -x c++ - "${flags[@]}" >/dev/null 2>&1; then
        echo "FAILED: $layer $what"
        status=1
    fi
done
[ $status -eq 0 ] && echo "$layer sees its own headers and those below, none above"
exit $status
