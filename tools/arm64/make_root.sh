#!/usr/bin/env bash
# make_root.sh ROOT PACKAGE...: the arm64 Debian root whose own Wine runs the ARM64 programs through
# qemu-user (binfmt_misc), with the PACKAGEs (Wine and the fonts) installed. Made once, with no standard input, as root; a finished root carries
# the mark ROOT/.pvw-root, and a half-made one is started again from nothing.
#
# No mount outlives this script: /proc, which the second stage and apt need inside the root,
# is mounted in a private mount namespace of the command that needs it, and goes with it.
set -euo pipefail
root=$(realpath -m "$1")
shift
packages=("$@")
# The mark lists the packages the root was made with; a root made with others is made again.
wanted=$(printf '%s\n' "${packages[@]}")
[ -f "$root/.pvw-root" ] && [ "$(cat "$root/.pvw-root")" = "$wanted" ] && exit 0
[ "$(id -u)" -eq 0 ] || { echo "make_root.sh: making the arm64 root needs root" >&2; exit 1; }

# The Debian mirror this machine's apt uses (deb822 sources first, then sources.list).
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

partial=$root.partial
rm -rf "$partial" "$root"
mkdir -p "$(dirname "$root")"
debootstrap --arch=arm64 --foreign --variant=minbase bookworm "$partial" "$mirror" </dev/null

# In the root: its own processes see a /proc of their own, gone when the command ends.
in_root() {
    unshare --mount --propagation private --fork -- \
        /bin/sh -c 'mount -t proc proc "$1/proc" && shift && exec chroot "$@"' sh "$partial" "$partial" "$@" </dev/null
}
in_root /debootstrap/debootstrap --second-stage
cp /etc/resolv.conf "$partial/etc/resolv.conf"
in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get update -q
in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${packages[@]}"
in_root /usr/bin/apt-get clean
# Debian's launcher of the server names /usr/lib/wine/wineserver64, which outside a chroot is
# the build machine's own (x86-64) server: the root's starts the one beside it.
printf '#!/bin/sh\nexec "$(dirname "$0")/wineserver64" -p0 "$@"\n' >"$partial/usr/lib/wine/wineserver"
# qemu looks for every absolute path in the root first and takes the root's when there is one:
# the root's empty top folders would hide the build machine's (/tmp, /home, ...) from the
# ARM64 programs, and Wine would not find their drive.
for folder in home media mnt opt srv tmp; do
    rmdir "$partial/$folder" 2>/dev/null || true
done
rm -rf "$partial/root" # root's home: only the skeleton's dot files
[ -x "$partial/usr/lib/wine/wine64" ] || { echo "make_root.sh: no arm64 Wine in the root" >&2; exit 1; }
printf '%s\n' "$wanted" >"$partial/.pvw-root"
mv "$partial" "$root"
