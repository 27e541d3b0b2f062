#!/usr/bin/env python3
"""Gives Windows binaries a time stamp derived from their contents, in place.

  pe_time_stamp.py FILE...

A debugger and a symbol store know an image by its header's TimeDateStamp and SizeOfImage, so
each build needs its own stamp; a time would make the package differ from run to run. The
stamp is the first four bytes of the SHA-256 of the file with the stamps, the CheckSum and
the certificate table's directory entry read as zero, up to the certificate table (none before
signing). Each file is first padded with zeros to a multiple of 8 bytes, as a signature would
pad it, so that signing adds nothing the stamp covers. A CheckSum the link set is made valid
again; one of 0 stays 0. The debug directory's entries (ARM64's linker writes its own hash in
them) take the same stamp, read as zero for the hash too. Stamping a stamped file changes
nothing.
"""
import hashlib
import struct
import sys

CERTIFICATE_ENTRY = {0x10B: 24 + 128, 0x20B: 24 + 144}  # data directory 4, from the PE header
DEBUG_ENTRY = {0x10B: 24 + 144, 0x20B: 24 + 160}  # data directory 6
DEBUG_ENTRY_SIZE = 28


def debug_stamp_offsets(data, header, magic):
    """The file offsets of the time fields of the debug directory's entries."""
    rva, size = struct.unpack_from("<II", data, header + DEBUG_ENTRY[magic])
    if size == 0:
        return []
    sections = struct.unpack_from("<H", data, header + 6)[0]
    table = header + 24 + struct.unpack_from("<H", data, header + 20)[0]
    for index in range(sections):
        address, raw_size, raw = struct.unpack_from("<III", data, table + 40 * index + 12)
        if address <= rva and rva + size <= address + raw_size:
            start = raw + rva - address
            return [start + at + 4 for at in range(0, size, DEBUG_ENTRY_SIZE)]
    sys.exit(f"pe_time_stamp: the debug directory at 0x{rva:x} is in no section")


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
    checksum_offset = header + 24 + 64
    stamp_offsets = [header + 8] + debug_stamp_offsets(data, header, magic)
    hashed = bytearray(data)
    for offset in stamp_offsets + [checksum_offset]:
        hashed[offset : offset + 4] = bytes(4)
    derived = hashlib.sha256(hashed).digest()[:4]
    for offset in stamp_offsets:
        data[offset : offset + 4] = derived
    if struct.unpack_from("<I", data, checksum_offset)[0] != 0:
        struct.pack_into("<I", data, checksum_offset, pe_checksum(data, checksum_offset))
    open(path, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: pe_time_stamp.py FILE...")
    for path in sys.argv[1:]:
        stamp(path)
