#!/usr/bin/env bash
# link_with_pdb.sh ZIG LINK_COMMAND...: links an ARM64 binary as LINK_COMMAND (Zig's c++ driver)
# does, then links it again with the same linker line, so that its PDB names no folder of this
# machine: Zig hands the linker absolute paths, its runtime libraries carry the folders they
# were built in (their names and their debug information), and its driver takes no option
# that would change either. So the line Zig prints (ZIG_VERBOSE_LINK) is run again by ZIG
# lld-link with relative paths, with copies of the runtime libraries that keep their code and
# their symbols but no debug information, under short member names, and with the PDB's base
# folder set to a fixed name. The second link writes the same binary but for its debug
# directory's GUID, which matches the PDB it writes.
set -euo pipefail
zig=$1
shift
fail() { printf 'link_with_pdb.sh: %s\n' "$*" >&2; exit 1; }
# The folder that relative paths in the PDB hang from, in place of the build folder.
pdb_base=/pattern-preview

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ZIG_VERBOSE_LINK=1 "$@" 2>"$log" || { cat "$log" >&2; exit 1; }
line=$(grep '^lld-link ' "$log") || { cat "$log" >&2; fail "the driver printed no linker line"; }
grep -v '^lld-link ' "$log" >&2 || true
[ "$(wc -l <<<"$line")" -eq 1 ] || fail "the driver printed more than one linker line"
read -ra arguments <<<"${line#lld-link }"

out='' pdb=''
for argument in "${arguments[@]}"; do
    case $argument in
        -OUT:*) out=${argument#-OUT:} ;;
        -PDB:*) pdb=${argument#-PDB:} ;;
    esac
done
[ -n "$out" ] && [ -n "$pdb" ] || fail "the linker line names no -OUT: and -PDB:"
# The printed line separates arguments by spaces and quotes nothing.
[ -f "$out" ] && [ -f "$pdb" ] || fail "the linker line does not name the files it wrote"

stage=pdb-link/$(basename "$out")
mkdir -p "$stage"

# A runtime library without its debug information, under a name inside the stage. Members
# keep their order, and their names lose their folders (two members may share a name). The
# library's folder in the cache is named after its contents, so a copy is made once.
clean_library() { # LIBRARY COPY
    local library=$1 copy=$2 members member index=0
    [ "$(cat "$copy.from" 2>/dev/null)" = "$library" ] && return 0
    rm -rf "$copy" "$copy.d" "$copy.from"
    members=$(llvm-ar-14 t "$library")
    if ! grep -q / <<<"$members"; then
        # An import library: no code, no debug information, no folders.
        cp "$library" "$copy"
    else
        mkdir "$copy.d"
        while IFS= read -r member; do
            index=$((index + 1))
            mkdir "$copy.d/$index"
            llvm-ar-14 pP "$library" "$member" >"$copy.d/$index/raw"
            llvm-objcopy-14 --strip-debug "$copy.d/$index/raw" "$copy.d/$index/$(basename "$member")"
            rm "$copy.d/$index/raw"
        done <<<"$members"
        (cd "$copy.d" && find . -type f | sort -t/ -k2,2n | xargs llvm-ar-14 qcsD ../"$(basename "$copy")")
        rm -rf "$copy.d"
    fi
    printf '%s\n' "$library" >"$copy.from"
}

relinked=() number=0
for argument in "${arguments[@]}"; do
    case $argument in
        -OUT:* | -PDB:* | -IMPLIB:* | -DEF:*)
            option=${argument%%:*} path=${argument#*:}
            if [ "$option" = -DEF ]; then
                cp "$path" "$stage/$(basename "$path")"
                path=$stage/$(basename "$path")
            fi
            relinked+=("$option:$(realpath -m --relative-to=. "$path")")
            ;;
        /*.lib | /*.obj)
            number=$((number + 1))
            copy=$stage/$number-$(basename "$argument")
            if [ "${argument%.obj}" != "$argument" ]; then
                llvm-objcopy-14 --strip-debug "$argument" "$copy"
            else
                clean_library "$argument" "$copy"
            fi
            relinked+=("$copy")
            ;;
        /*) fail "unexpected absolute path on the linker line: $argument" ;;
        *) relinked+=("$argument") ;;
    esac
done

"$zig" lld-link "${relinked[@]}" "-PDBSOURCEPATH:$pdb_base"
