#!/usr/bin/env python3
"""Compiles tinctor.rc with a Windows resource compiler and reads back the application manifest
the loader reads before the program runs (RT_MANIFEST, ID 1): it must make the program DPI-aware
per monitor, v2 where Windows has it and per monitor before that, so that GetCursorPos and
GetPixel speak physical pixels at every scaling. Wine takes every program as DPI-aware, so only
the resource itself can show this here.

Usage: check_manifest.py WINDRES tinctor.rc
"""

import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def read_id(data, offset):
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources(data):
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, after = read_id(data, offset + 8)
        name, after = read_id(data, after)
        body = offset + header_size
        yield kind, name, data[body : body + data_size]
        offset = (body + data_size + 3) & ~3


def main():
    windres, rc = sys.argv[1:3]
    with tempfile.NamedTemporaryFile(suffix=".res") as res:
        subprocess.run([windres, rc, "-O", "res", "-o", res.name], check=True)
        data = open(res.name, "rb").read()
    manifests = [(name, body) for kind, name, body in resources(data) if kind == RT_MANIFEST]
    if [name for name, _ in manifests] != [1]:
        sys.exit(f"expected one manifest, ID 1: found {[name for name, _ in manifests]}")
    root = ElementTree.fromstring(manifests[0][1])
    aware = [e.text.strip() for e in root.iter(SETTINGS_2005 + "dpiAware")]
    awareness = [e.text.strip() for e in root.iter(SETTINGS_2016 + "dpiAwareness")]
    if aware != ["true/pm"]:
        sys.exit(f"dpiAware: expected true/pm, found {aware}")
    if len(awareness) != 1 or awareness[0].split(",")[0].strip() != "PerMonitorV2":
        sys.exit(f"dpiAwareness: expected PerMonitorV2 first, found {awareness}")
    print("manifest: dpiAware true/pm, dpiAwareness", awareness[0])


if __name__ == "__main__":
    main()
