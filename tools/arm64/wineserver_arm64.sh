#!/bin/sh
# wineserver_arm64.sh ROOT [OPTIONS]: the server of the arm64 Wine in ROOT for WINEPREFIX
# (-k ends it, -w waits for it, -pN keeps it N seconds after its last client).
root=$1
shift
export QEMU_LD_PREFIX="$root"
exec "$root/usr/lib/wine/wineserver64" "$@"
