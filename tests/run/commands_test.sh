#!/usr/bin/env bash
# ./run as a user meets it: started from another directory through a link, its usage, the
# tools' --help, --version and bad arguments, paths taken from the caller's directory, and
# the README's examples painting real pictures.
#   commands_test.sh ROOT BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/run_checks.sh" "$1"
build=$2
version=$(cat "$build/pvw-version.txt")

call ./run
[ $status -eq 0 ] && [[ $out == "Usage: ./run COMMAND"* ]] || fail "./run alone: $status, $out"
call ./run bogus
[ $status -eq 2 ] && [ "$err" = "run: unknown command 'bogus' (see ./run help)" ] ||
    fail "./run bogus: $status, $err"
pass "./run alone prints its usage; an unknown command is one line and status 2"

# command, program, a bad argument and what the tool says of it. --help and --version go to
# the programs themselves; the bad argument through ./run, whose status is the tool's.
for tool in "preview pvw-render --bogus unknown option '--bogus'" \
            "bench pvw-bench bogus unknown case 'bogus'" \
            "demo pvw-demo --bogus unknown argument '--bogus'"; do
    read -r command program bad says <<<"$tool"
    call wine "$build/bin/$program.exe" --help
    [ $status -eq 0 ] && [[ $out == "Usage: $program "* ]] || fail "$program --help: $status, $out"
    call wine "$build/bin/$program.exe" --version
    [ $status -eq 0 ] && [ "${out%%$'\n'*}" = "$program $version" ] ||
        fail "$program --version: $status, $out"
    call ./run "$command" "$bad"
    [ $status -eq 2 ] && [[ $err == "$program: $says"* ]] && [ "$(wc -l <<<"$err")" -eq 1 ] ||
        fail "./run $command $bad: status $status, said: $err"
    pass "$program: --help, --version $version; '$bad' is one line and status 2"
done

# Paths are the caller's: from a folder below, relative to it.
mkdir -p "$scratch/here/settings"
printf 'color=cyan\ncc_copyguard_text=Relative\n' >"$scratch/here/settings/mine.settings"
in=$scratch/here
call ../run preview --settings settings/mine.settings --size 100x80 --out ../up.png
in=$scratch
[ $status -eq 0 ] && [ "$(png_size "$scratch/up.png")" = 100x80 ] || fail "relative paths: $status, $err"
call "$root/run" preview --out "$scratch/absolute.png"
[ $status -eq 0 ] && [ -f "$scratch/absolute.png" ] || fail "an absolute path: $status, $err"
call ./run demo --screenshot shot.png --size 900x700
[ $status -eq 0 ] && [ "$(png_size "$scratch/shot.png")" = 900x700 ] ||
    fail "demo --screenshot shot.png: $status, $err"
pass "paths given to preview and demo are taken from the caller's directory"

# The README's preview examples, as written, from a folder that looks like the project's.
mkdir -p "$scratch/readme/docs"
cp "$root"/docs/*.settings "$scratch/readme/docs/"
ln -s "$root/run" "$scratch/readme/run"
render=$build/bin/pvw-render.exe
examples=$(awk '/^```$/ {inside = !inside; next} inside && /^\.\/run preview/' "$root/README.md")
[ -n "$examples" ] || fail "the README has no preview example"
while IFS= read -r example; do
    read -ra words <<<"${example%%#*}"
    size=320x440 outs=() sheet=''
    for ((i = 2; i < ${#words[@]}; i++)); do
        case ${words[i]} in
            --size) size=${words[i + 1]} ;;
            --out) outs+=("${words[i + 1]}") ;;
            --sheet) sheet=${words[i + 1]} ;;
        esac
    done
    [ ${#outs[@]} -gt 0 ] || [ -n "$sheet" ] || outs=(preview.png)
    in=$scratch/readme
    call bash -c "$example"
    [ $status -eq 0 ] || fail "README: $example: status $status, $err"
    # Not the background alone, nor an empty page: what a preview without a pattern shows.
    blank=$scratch/blank-$size.png page=$scratch/page-$size.png
    if [ ! -f "$blank" ]; then
        call wine "$render" --no-defaults documentsize_x=0 --size "$size" --out "$blank"
        call wine "$render" --no-defaults documentsize_x=2100 documentsize_y=2970 \
            --size "$size" --out "$page"
    fi
    for picture in "${outs[@]}"; do
        [ "$(png_size "$in/$picture")" = "$size" ] || fail "README: $example: $picture is not $size"
        ! cmp -s "$in/$picture" "$blank" && ! cmp -s "$in/$picture" "$page" ||
            fail "README: $example: $picture shows no pattern"
    done
    if [ -n "$sheet" ]; then
        call wine "$render" --no-defaults documentsize_x=0 --sheet reference-sheet.png
        [ "$(png_size "$in/$sheet")" = "$(png_size "$in/reference-sheet.png")" ] &&
            ! cmp -s "$in/$sheet" "$in/reference-sheet.png" || fail "README: $example: empty sheet"
    fi
    in=$scratch
    pass "README: $example"
done <<<"$examples"
finish
