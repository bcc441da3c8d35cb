#!/usr/bin/env python3
"""Compiles tinctor.rc with a Windows resource compiler and reads back the application manifest
the loader reads before the program runs (RT_MANIFEST, ID 1): it must make the program DPI-aware
per monitor, v2 where Windows has it and per monitor before that, so that GetCursorPos and
GetPixel speak physical pixels at every scaling. Wine takes every program as DPI-aware, so only
the resource itself can show this here.

Usage: check_manifest.py WINDRES tinctor.rc
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from winresource import compile_resource, resources  # noqa: E402

RT_MANIFEST = 24
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def main():
    windres, rc = sys.argv[1:3]
    data = compile_resource(windres, rc)
    manifests = [(name, body) for kind, name, _lang, body in resources(data) if kind == RT_MANIFEST]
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
