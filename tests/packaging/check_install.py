#!/usr/bin/env python3
"""Installs the build into a scratch prefix with `cmake --install` and checks what a desktop reads
from it: the desktop entry and the AppStream file pass Debian's validators and name the program,
its version and its icon; both icons are the program's own picture. The manual page formats
without a warning, and the copyright file is in Debian's machine-readable form. The clipboard keeper lies
where the installed program looks for it.

Usage: check_install.py --build-dir DIR --icon resources/tinctor.png
"""

import argparse
import configparser
import filecmp
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

APP_ID = "org.tinctor.Tinctor"
DESKTOP = f"share/applications/{APP_ID}.desktop"
METAINFO = f"share/metainfo/{APP_ID}.metainfo.xml"
PNG_ICON = f"share/icons/hicolor/32x32/apps/{APP_ID}.png"
SVG_ICON = f"share/icons/hicolor/scalable/apps/{APP_ID}.svg"
KEEPER = "libexec/tinctor/tinctor-clipboard-keeper"
MANUAL = "share/man/man1/tinctor.1.gz"
COPYRIGHT = "share/doc/tinctor/copyright"
CHANGELOG = "share/doc/tinctor/changelog.gz"
INSTALLED = {"bin/tinctor", KEEPER, DESKTOP, METAINFO, PNG_ICON, SVG_ICON, MANUAL, COPYRIGHT,
             CHANGELOG}

DESKTOP_KEYS = {
    "Type": "Application",
    "Name": "Tinctor",
    "Name[it]": "Tinctor",
    "Name[en]": "Tinctor",
    "GenericName[it]": "Selettore di colori",
    "GenericName[en]": "Colour Picker",
    "Comment": "Elaborazione Colore",
    "Exec": "tinctor",
    "Icon": APP_ID,
    "Categories": "Graphics;Utility;",
    "StartupNotify": "true",
    "Terminal": "false",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(command):
    return subprocess.run(command, capture_output=True, text=True)


def installed_files(prefix):
    found = set()
    for folder, _, files in os.walk(prefix):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def check_desktop_entry(prefix):
    path = os.path.join(prefix, DESKTOP)
    result = run(["desktop-file-validate", path])
    # Hints are advice (two main categories is one, and wanted); errors and warnings are not.
    complaints = [line for line in result.stdout.splitlines() if "hint:" not in line]
    check(result.returncode == 0 and not complaints,
          f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    group = entry["Desktop Entry"]
    for key, expected in DESKTOP_KEYS.items():
        check(group.get(key) == expected, f"desktop entry: {key}={group.get(key)!r}, expected {expected!r}")
    check(bool(group.get("GenericName")), "desktop entry: no GenericName")


def check_metainfo(prefix):
    path = os.path.join(prefix, METAINFO)
    result = run(["appstreamcli", "validate", "--no-net", path])
    check(result.returncode == 0, f"appstreamcli validate: {result.stdout}{result.stderr}")
    component = ElementTree.parse(path).getroot()
    check(component.get("type") == "desktop-application", "metainfo: not a desktop-application")
    check(component.findtext("id") == APP_ID, f"metainfo: id {component.findtext('id')!r}")
    check(component.findtext("name") == "Tinctor", "metainfo: name")
    check(component.findtext("summary") == "Elaborazione Colore", "metainfo: summary")
    launchable = component.find("launchable[@type='desktop-id']")
    check(launchable is not None and launchable.text == os.path.basename(DESKTOP),
          "metainfo: the launchable is not the installed desktop entry")
    versions = [release.get("version") for release in component.iter("release")]
    check(versions[:1] == ["10.00"], f"metainfo: releases {versions}, expected 10.00 first")
    check(component.find("content_rating[@type='oars-1.1']") is not None, "metainfo: no content rating")
    check(component.find("screenshots/screenshot/image") is not None, "metainfo: no screenshot")
    check(component.find("description/p") is not None, "metainfo: no description")


def pixels(png):
    return subprocess.run(["convert", png, "-depth", "8", "-alpha", "off", "rgb:-"],
                          capture_output=True, check=True).stdout


def check_icons(prefix, icon, scratch):
    check(filecmp.cmp(os.path.join(prefix, PNG_ICON), icon, shallow=False),
          "the 32x32 icon is not resources/tinctor.png")
    # The scalable icon drawn at 32 x 32 by the SVG library desktops use must be the same picture.
    drawn = os.path.join(scratch, "drawn.png")
    subprocess.run(["rsvg-convert", "-w", "32", "-h", "32", "-o", drawn,
                    os.path.join(prefix, SVG_ICON)], check=True)
    check(pixels(drawn) == pixels(icon), "the scalable icon drawn at 32 x 32 differs from tinctor.png")


def check_keeper(prefix):
    check(os.access(os.path.join(prefix, KEEPER), os.X_OK), f"{KEEPER} is not executable")
    # The program holds the keeper's folder relative to its own, a text of its read-only data.
    with open(os.path.join(prefix, "bin/tinctor"), "rb") as program:
        folders = re.findall(rb"(\.\./[!-~]*)\0", program.read())
    keeper = os.path.basename(KEEPER)
    check(any(os.path.isfile(os.path.join(prefix, "bin", folder.decode(), keeper))
              for folder in folders),
          f"bin/tinctor names none of its folders that holds {keeper}: {folders}")


def check_manual(prefix):
    # man's own formatter, with every warning on: a page it complains of is a page lintian
    # complains of, and the page names this version and both options.
    path = os.path.join(prefix, MANUAL)
    result = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", path])
    check(result.returncode == 0 and not result.stderr, f"man page: {result.stderr}")
    text = re.sub(r".\x08", "", result.stdout)
    for expected in ("Tinctor 10.00", "--help", "--version"):
        check(expected in text, f"man page: no {expected!r}")


def check_copyright(prefix):
    # Debian's machine-readable form: a header naming it, then paragraphs of files. No licence is
    # stated for the program itself until its owner chooses one.
    with open(os.path.join(prefix, COPYRIGHT), encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]
    check(paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                   "copyright-format/1.0/"), "copyright: not the 1.0 format")
    everything = [p for p in paragraphs if p.startswith("Files: *\n")]
    check(len(everything) == 1 and "License:" not in everything[0],
          "copyright: the program's own paragraph must state no licence yet")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--icon", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        subprocess.run(["cmake", "--install", args.build_dir, "--prefix", prefix],
                       check=True, stdout=subprocess.DEVNULL)
        found = installed_files(prefix)
        check(found == INSTALLED, f"installed {sorted(found)}, expected {sorted(INSTALLED)}")
        check(os.access(os.path.join(prefix, "bin/tinctor"), os.X_OK), "bin/tinctor is not executable")
        if not INSTALLED - found:
            check_keeper(prefix)
            check_desktop_entry(prefix)
            check_metainfo(prefix)
            check_icons(prefix, args.icon, scratch)
            check_manual(prefix)
            check_copyright(prefix)
    if failures:
        sys.exit("\n".join(failures))
    print("install tree: desktop entry, metainfo, icons and the clipboard keeper pass")


if __name__ == "__main__":
    main()
