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

# What a user who is not root is told to install: the packages of the command's machines,
# npm too for ARM64 when there is none. dpkg-query here knows no package and id says 1000;
# PATH holds the few programs ./run needs until then, and no npm.
fake=$scratch/fake-bin
mkdir -p "$fake"
for program in bash dirname readlink realpath dpkg grep cat tr; do
    ln -s "$(command -v "$program")" "$fake/$program"
done
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000\n' >"$fake/id"
chmod +x "$fake/dpkg-query" "$fake/id"
install='apt-get install -y --no-install-recommends'
# +PACKAGE is in the command printed, !PACKAGE is not.
for case in "preview +g++-mingw-w64-i686-posix +wine64 !g++-mingw-w64-x86-64-posix !xvfb !qemu-user-static !npm" \
            "preview --x64 +g++-mingw-w64-x86-64-posix !qemu-user-static !npm" \
            "demo +xvfb +xauth !qemu-user-static" \
            "build +g++-mingw-w64-x86-64-posix +qemu-user-static +llvm-14 +npm" \
            "test +xvfb +python3 +qemu-user-static +npm"; do
    read -ra words <<<"$case"
    command=() expected=()
    for word in "${words[@]}"; do
        case $word in [+!]*) expected+=("$word") ;; *) command+=("$word") ;; esac
    done
    call env PATH="$fake" PVW_ARM64=1 ./run "${command[@]}"
    line=$(grep -F "$install" <<<"$err" || true)
    [ $status -eq 1 ] && [ -n "$line" ] || fail "./run ${command[*]} as a user: $status, $err"
    for word in "${expected[@]}"; do
        if [ "${word:0:1}" = + ]; then
            [[ " $line " == *" ${word:1} "* ]] || fail "./run ${command[*]}: no ${word:1} in: $line"
        else
            [[ " $line " != *" ${word:1} "* ]] || fail "./run ${command[*]}: ${word:1} in: $line"
        fi
    done
done
pass "a user who is not root is told the packages of the command's machines, npm with ARM64"

# plot: --out FILE, --help; anything else is one line and status 2.
call ./run plot --bogus
[ $status -eq 2 ] && [ "$err" = "run: plot: unknown argument '--bogus' (see ./run plot --help)" ] ||
    fail "./run plot --bogus: $status, $err"
call ./run plot --out growth.png extra
[ $status -eq 2 ] && [ "$err" = "run: plot: unknown argument 'extra' (see ./run plot --help)" ] ||
    fail "./run plot --out growth.png extra: $status, $err"
call ./run plot --out
[ $status -eq 2 ] && [ "$err" = "run: plot: --out needs a file name" ] ||
    fail "./run plot --out: $status, $err"
call ./run plot --help
[ $status -eq 0 ] && [[ $out == "Usage: ./run plot [--out FILE]"* ]] || fail "./run plot --help: $status, $out"
# Measurements of its own when the build has none yet, removed again.
csv=$build/bin/bench-x86.csv placed=''
trap 'rm -rf "$scratch" ${placed:+"$placed"}' EXIT
if [ ! -f "$csv" ]; then
    placed=$csv
    printf '%s\n' arch,case,width,height,copies,pvw_median_ms,direct_median_ms,required_median_ms,area_series,copies_series \
        x86,area-1,320,240,4,1.5,1.0,1.2,1,0 x86,area-2,640,480,4,3.0,2.0,2.4,1,0 >"$csv"
fi
mkdir -p "$scratch/plots"
in=$scratch/plots
call ../run plot --out growth.png
in=$scratch
[ -n "$placed" ] && rm -f "$placed" && placed=''
[ $status -eq 0 ] && [ -n "$(png_size "$scratch/plots/growth.png")" ] || fail "./run plot --out growth.png: $status, $err"
pass "plot: --out FILE from the caller's directory, --help; an unknown argument is one line and status 2"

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

# Without a display the demo starts in Xvfb, in the Wine of the machine asked for: xvfb-run
# here writes down what it is given to start, then starts it.
mkdir -p "$scratch/fake-display"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec %s "$@"\n' "$scratch/xvfb-run.log" \
    "$(command -v xvfb-run)" >"$scratch/fake-display/xvfb-run"
chmod +x "$scratch/fake-display/xvfb-run"
machines="x86:$build/bin x64:$build/x64/bin"
[ "${PVW_ARM64:-1}" = 0 ] || machines+=" arm64:$build/arm64/bin"
for entry in $machines; do
    machine=${entry%%:*} bin=${entry#*:}
    rm -f "$scratch/xvfb-run.log"
    call env -u DISPLAY PATH="$scratch/fake-display:$PATH" ./run demo "--$machine" --version
    started=$(cat "$scratch/xvfb-run.log" 2>/dev/null || true)
    [ $status -eq 0 ] && [ "$out" = "pvw-demo $version" ] || fail "./run demo --$machine --version: $status, $out, $err"
    [[ $started == *" $bin/pvw-demo.exe --version" ]] || fail "./run demo --$machine started: $started"
    if [ "$machine" = arm64 ]; then
        [[ $started == *wine_arm64.sh* ]] || fail "./run demo --arm64 not in the arm64 Wine: $started"
    else
        [[ $started == "-a wine $bin/pvw-demo.exe"* ]] || fail "./run demo --$machine: $started"
    fi
done
pass "without a display, the demo of each machine starts in Xvfb in that machine's Wine"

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
