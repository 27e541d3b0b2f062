# Shared by the tests of ./run: a scratch directory away from the project, with ./run linked
# into it, and checks of what a command printed.
#   source run_checks.sh ROOT
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$root/run" "$scratch/run"
passed=0

fail() { printf 'FAILED: %s\n' "$*"; exit 1; }
pass() { passed=$((passed + 1)); printf 'ok: %s\n' "$*"; }

# Runs a command in the scratch directory (or in $in), keeping its exit status and output.
status=0 out='' err=''
in=$scratch
call() {
    status=0
    (cd "$in" && "$@") >"$scratch.out" 2>"$scratch.err" </dev/null || status=$?
    out=$(tr -d '\r' <"$scratch.out")
    # ./run's own progress lines are not the tool's.
    err=$(tr -d '\r' <"$scratch.err" | grep -v '^==> ' || true)
    rm -f "$scratch.out" "$scratch.err"
}

# The picture's size from its PNG header, as WxH.
png_size() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))
PY
}

finish() { printf '%d passed, 0 failed\n' "$passed"; }
