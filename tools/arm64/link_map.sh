#!/bin/sh
# link_map.sh ZIG COMMAND...: runs the link COMMAND of Zig's clang and writes, beside its output
# (-o FILE), lld's map of it (FILE.map: what each input gave, with its symbols) and its trace
# (FILE.trace: every file read and each archive member loaded, with the archive's name, which
# the map leaves out). Zig passes neither option on to lld, so the lld-link line it prints is
# run a second time, by Zig's own lld, with its outputs sent to a scratch folder: the binary
# the build keeps is the first link's.
set -eu
zig=$1
shift
map=''
previous=''
for arg in "$@"; do
    [ "$previous" = -o ] && map=$arg.map
    previous=$arg
done
[ -n "$map" ] || { echo "link_map.sh: the link command names no output (-o FILE)" >&2; exit 1; }
trace=${map%.map}.trace
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A caller that asked for the linker line itself (ZIG_VERBOSE_LINK set: tools/arm64/
# link_with_pdb.sh, which links the DLL again from it, with copies of the same libraries
# stripped of their debug information) gets it; the map names the libraries themselves.
asked=${ZIG_VERBOSE_LINK:-}
status=0
ZIG_VERBOSE_LINK=1 "$@" 2>"$scratch/stderr" || status=$?
if [ -n "$asked" ]; then
    cat "$scratch/stderr" >&2
else
    grep -v '^lld-link ' "$scratch/stderr" >&2 || true
fi
[ "$status" -eq 0 ] || exit "$status"
line=$(grep '^lld-link ' "$scratch/stderr" | tail -1)
[ -n "$line" ] || { echo "link_map.sh: the link printed no lld-link line" >&2; exit 1; }
# Paths hold no spaces (the build's folders and Zig's cache): the line splits on them.
set --
for arg in ${line#lld-link }; do
    case $arg in
        -OUT:* | -out:*) arg=-OUT:$scratch/out ;;
        -PDB:* | -pdb:*) arg=-PDB:$scratch/out.pdb ;;
        -IMPLIB:* | -implib:*) arg=-IMPLIB:$scratch/out.lib ;;
    esac
    set -- "$@" "$arg"
done
"$zig" lld-link "$@" "-lldmap:$map.tmp" -verbose 2>"$trace.tmp" ||
    { cat "$trace.tmp" >&2; exit 1; }
mv "$map.tmp" "$map"
mv "$trace.tmp" "$trace"
