#!/bin/sh
# wine_arm64.sh ROOT PROGRAM [ARGUMENTS]: an ARM64 Windows program in the arm64 Wine of the
# arm64 Debian root ROOT, through qemu-user (binfmt_misc), without chroot: qemu finds the
# root's loader and libraries through QEMU_LD_PREFIX, which every child (the server too)
# inherits. WINEPREFIX comes from the caller.
root=$1
shift
export QEMU_LD_PREFIX="$root" WINEARCH=win64
exec "$root/usr/lib/wine/wine64" "$@"
