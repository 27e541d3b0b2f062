#!/usr/bin/env python3
"""Gives Windows binaries a time stamp derived from their contents, in place.

  pe_time_stamp.py FILE...

A debugger and a symbol store know an image by its header's TimeDateStamp and SizeOfImage, so
each build needs its own stamp; a time would make the package differ from run to run. The
stamp is the first four bytes of the SHA-256 of the file with the stamp, the CheckSum and the
certificate table's directory entry read as zero, up to the certificate table (none before
signing). Each file is first padded with zeros to a multiple of 8 bytes, as a signature would
pad it, so that signing adds nothing the stamp covers. A CheckSum the link set is made valid
again; one of 0 stays 0. Stamping a stamped file changes nothing.
"""
import hashlib
import struct
import sys

CERTIFICATE_ENTRY = {0x10B: 24 + 128, 0x20B: 24 + 144}  # data directory 4, from the PE header


def pe_checksum(data, checksum_offset):
    total = 0
    for (word,) in struct.iter_unpack("<H", data[: len(data) & ~1]):
        total += word
    if len(data) & 1:
        total += data[-1]
    # The field itself counts as zero.
    total -= struct.unpack_from("<H", data, checksum_offset)[0]
    total -= struct.unpack_from("<H", data, checksum_offset + 2)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def stamp(path):
    data = bytearray(open(path, "rb").read())
    header = struct.unpack_from("<I", data, 60)[0]
    if data[header : header + 4] != b"PE\0\0":
        sys.exit(f"pe_time_stamp: {path} is not a PE file")
    magic = struct.unpack_from("<H", data, header + 24)[0]
    if magic not in CERTIFICATE_ENTRY:
        sys.exit(f"pe_time_stamp: {path} has an unknown optional header (0x{magic:x})")
    entry = header + CERTIFICATE_ENTRY[magic]
    if struct.unpack_from("<II", data, entry) != (0, 0):
        sys.exit(f"pe_time_stamp: {path} is signed already: a stamp would break its signature")
    data += bytes(-len(data) % 8)
    stamp_offset, checksum_offset = header + 8, header + 24 + 64
    hashed = bytearray(data)
    hashed[stamp_offset : stamp_offset + 4] = bytes(4)
    hashed[checksum_offset : checksum_offset + 4] = bytes(4)
    data[stamp_offset : stamp_offset + 4] = hashlib.sha256(hashed).digest()[:4]
    if struct.unpack_from("<I", data, checksum_offset)[0] != 0:
        struct.pack_into("<I", data, checksum_offset, pe_checksum(data, checksum_offset))
    open(path, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: pe_time_stamp.py FILE...")
    for path in sys.argv[1:]:
        stamp(path)
