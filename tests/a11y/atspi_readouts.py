#!/usr/bin/env python3
"""The real program under Xvfb, read through the real accessibility bus as a screen reader reads
it: capture is switched on with the keyboard, the root window painted #12ABF0 and the pointer put
on it, and the capture panel's readouts, found by their accessible names, must read that colour.

Usage: atspi_readouts.py PATH/TO/tinctor
"""

import os
import sys

from desktop import (Processes, application, find, press, run_in_private_session, start_display,
                     start_program, text_of, wait_for, x)

# What the capture panel reads for #12ABF0, by accessible name.
EXPECTED = {
    "Rosso, decimale": "18",
    "Verde, decimale": "171",
    "Blu, decimale": "240",
    "Rosso, esadecimale": "12",
    "Verde, esadecimale": "AB",
    "Blu, esadecimale": "F0",
    "Rosso, percentuale": "7",
    "Verde, percentuale": "67",
    "Blu, percentuale": "94",
    "Numero lungo": "15772434",
    "Colore HTML": "12ABF0",
}


def capture_root_colour(window, app):
    # To the capture panel, then capture on, by the mode button's and the capture button's keys;
    # each caption change, which the buttons' names follow, says the key was taken.
    press(window, "alt+p", lambda: find(app, "MAKE", "push button"))
    press(window, "alt+a", lambda: find(app, "Disattiva Capture", "push button"))
    x("xsetroot", "-solid", "#12abf0")
    x("xdotool", "mousemove", "5", "5")


def check(binary):
    processes = Processes()
    try:
        start_display(processes)
        _, window = start_program(processes, binary)
        app = wait_for("the program on the accessibility bus", application)
        capture_root_colour(window, app)

        panel = wait_for("the capture panel", lambda: find(app, "Cattura"))
        readouts = {name: wait_for(name, lambda n=name: find(panel, n)) for name in EXPECTED}

        def all_read():
            return all(text_of(readouts[n]) == text for n, text in EXPECTED.items())

        try:
            wait_for("the readouts to show #12ABF0", all_read)
        finally:
            for name, node in readouts.items():
                print(f"{name}: {text_of(node)!r} ({node.description})")

        failures = [n for n, node in readouts.items() if not node.description]
        code = find(app, "Codice BGR")
        if code is None or text_of(code) != "F0AB12":
            failures.append("Codice BGR")
        if find(panel, "Campione del colore catturato") is None:
            failures.append("the swatch")
        if failures:
            print("wrong or missing:", ", ".join(failures), file=sys.stderr)
            return 1
        print("all readouts read #12ABF0 through the accessibility bus")
        return 0
    finally:
        processes.stop_all()


if __name__ == "__main__":
    sys.exit(run_in_private_session(os.path.abspath(__file__), sys.argv[1:], check))
