#!/usr/bin/env python3
"""Compiles tinctor.rc with a Windows resource compiler and reads back the version resource, to
check what Windows will show in the program's properties, and the icon Explorer and the Start
menu show: the program's own picture.

Usage: check_version_resource.py WINDRES tinctor.rc tinctor.ico
"""

import os
import struct
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from winresource import align4, compile_resource, resources  # noqa: E402

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
ITALIAN = 0x0410
WESTERN_EUROPEAN = 1252

EXPECTED_STRINGS = {
    "ProductName": "Tinctor",
    "FileVersion": "10.00",
    "ProductVersion": "10.00",
    "Comments": "Elaborazione Colore",
    # The installer's publisher, as the Apps list shows it.
    "CompanyName": "Tinctor developers",
    "LegalCopyright": "Copyright (C) 2026 Tinctor developers",
}


def read_text(data, offset):
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def node(data, offset):
    """One block of the version tree: (key, value, children, offset past the block)."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    key, after = read_text(data, offset + 6)
    after = align4(after)
    size = value_length * 2 if text else value_length
    value = data[after : after + size]
    if text:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = align4(after + size)
    while child < offset + length:
        parsed = node(data, child)
        children.append(parsed)
        child = align4(parsed[3])
    return key, value, children, offset + length


def icon_file_images(path):
    """The images of an icon file, by their width (256 is stored as 0)."""
    with open(path, "rb") as f:
        icon = f.read()
    _reserved, _kind, count = struct.unpack_from("<HHH", icon, 0)
    images = {}
    for i in range(count):
        width, _h, _c, _r, _p, _b, size, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * i)
        images[width or 256] = icon[offset : offset + size]
    return images


def check_icon(data, picture):
    """One icon group, first in the file, naming the picture's every size in 32 bits, each image
    the icon file's own."""
    expected = icon_file_images(picture)
    groups = [body for kind, _name, _lang, body in resources(data) if kind == RT_GROUP_ICON]
    images = {name: body for kind, name, _lang, body in resources(data) if kind == RT_ICON}
    if len(groups) != 1:
        return [f"{len(groups)} icon groups, expected one"]
    _reserved, kind, count = struct.unpack_from("<HHH", groups[0], 0)
    failures = []
    sizes = []
    for i in range(count):
        width, height, _c, _r, _planes, bits, _size, ident = struct.unpack_from(
            "<BBBBHHIH", groups[0], 6 + 14 * i)
        width, height = width or 256, height or 256
        sizes.append(width)
        if (width, bits) != (height, 32):
            failures.append(f"icon image {width}x{height} in {bits} bits")
        if images.get(ident) != expected.get(width):
            failures.append(f"the {width}-pixel icon is not the one in {picture}")
    if kind != 1 or sizes != list(expected):
        failures.append(f"icon group of type {kind} with sizes {sizes}, expected {list(expected)}")
    return failures


def main(windres, script, picture):
    data = compile_resource(windres, script)
    versions = [(lang, body) for kind, _name, lang, body in resources(data) if kind == RT_VERSION]
    if len(versions) != 1:
        sys.exit(f"expected one version resource, found {len(versions)}")
    _language, body = versions[0]
    key, fixed, blocks, _ = node(body, 0)
    if key != "VS_VERSION_INFO":
        sys.exit(f"the version resource's root is {key!r}")
    signature, _struct_version, ms, ls = struct.unpack_from("<IIII", fixed, 0)
    if signature != 0xFEEF04BD:
        sys.exit("the fixed file information has no signature")
    numbers = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    if numbers != (10, 0, 0, 0):
        sys.exit(f"file version numbers {numbers}, expected (10, 0, 0, 0)")

    failures = check_icon(data, picture)
    by_name = {block[0]: block for block in blocks}
    tables = by_name["StringFileInfo"][2]
    if [table[0] for table in tables] != ["041004E4"]:
        failures.append(f"string tables {[t[0] for t in tables]}, expected Italian 041004E4")
    strings = {entry[0]: entry[1] for entry in tables[0][2]}
    for name, expected in EXPECTED_STRINGS.items():
        if strings.get(name) != expected:
            failures.append(f"{name} is {strings.get(name)!r}, expected {expected!r}")
    translation = by_name["VarFileInfo"][2][0]
    language, code_page = struct.unpack_from("<HH", translation[1], 0)
    if (language, code_page) != (ITALIAN, WESTERN_EUROPEAN):
        failures.append(f"translation {language:#06x}/{code_page}, expected 0x0410/1252")
    if failures:
        sys.exit("\n".join(failures))
    print("version resource:", ", ".join(f"{k}={v}" for k, v in strings.items()))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
