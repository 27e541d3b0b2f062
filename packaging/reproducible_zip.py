#!/usr/bin/env python3
"""Zips a folder so that the same files give the same bytes.

    reproducible_zip.py FOLDER ZIP EPOCH

Entries are the folder's name and everything under it, sorted by path, each dated EPOCH
(seconds, UTC, no earlier than 1980), files 0644 and folders 0755, deflated at level 9.
"""
import os
import sys
import time
import zipfile


FILE_ATTRIBUTES = 0o100644 << 16
FOLDER_ATTRIBUTES = 0o040755 << 16 | 0x10  # with the MS-DOS folder bit


def entry(name, epoch, attributes):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(max(epoch, 315532800))[:6])
    info.create_system = 3  # Unix, so that the modes are read
    info.external_attr = attributes
    return info


def main(folder, archive, epoch):
    folder = os.path.abspath(folder)
    top = os.path.basename(folder)
    paths = []
    for directory, subdirectories, files in os.walk(folder):
        relative = os.path.relpath(directory, folder)
        prefix = top if relative == "." else top + "/" + relative.replace(os.sep, "/")
        paths.append((prefix + "/", None))
        paths.extend((prefix + "/" + name, os.path.join(directory, name)) for name in files)
    paths.sort()
    temporary = archive + ".tmp"
    with zipfile.ZipFile(temporary, "w") as out:
        for name, path in paths:
            if path is None:
                out.writestr(entry(name, epoch, FOLDER_ATTRIBUTES), b"")
                continue
            info = entry(name, epoch, FILE_ATTRIBUTES)
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                out.writestr(info, source.read(), compresslevel=9)
    os.replace(temporary, archive)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: reproducible_zip.py FOLDER ZIP EPOCH")
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
