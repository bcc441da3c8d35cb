#!/usr/bin/env python3
"""A readout copied with a real click stays on the clipboard after the program is quit with
Alt+E. When a clipboard manager runs, on its way out, as the application object is destroyed, the
toolkit hands what the program owns to the manager (the CLIPBOARD_MANAGER selection's
SAVE_TARGETS); when none runs, the program hands the text to its clipboard keeper, which serves it
until another program copies. Three runs:

- no manager: the keeper serves the text, and ends when xclip copies something else;
- ../e2e/savetargets_manager.py, the clipboard manager double the end-to-end tests share: the
  hand-off itself, which a program that ends any other way skips, and no keeper;
- xfce4-clipman, the one manager Debian has that takes CLIPBOARD_MANAGER without a panel: the text
  must survive, and no keeper runs. (It answers SAVE_TARGETS later than the toolkit waits, which
  then says so and goes on after five seconds; its history puts the text back on the clipboard.)

Usage: clipboard_handoff.py PATH/TO/tinctor
"""

import ctypes
import os
import select
import subprocess
import sys

from desktop import (TIMEOUT, Processes, application, click, find, press, run_in_private_session,
                     start_display, start_program, text_of, wait_for, x)

PACKED = "15772434"  # the packed number of #12ABF0


def selection_owner(name):
    """The window that owns an X selection, 0 for none."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    owner = xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, name.encode(), 0))
    xlib.XCloseDisplay(display)
    return owner


def clipboard_text():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                            text=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


def copy_packed_number_and_quit(processes, binary):
    """Captures #12ABF0, stops capture, clicks the packed number, dismisses the message with
    Return and quits with Alt+E. Returns what the program put on the clipboard."""
    program, window = start_program(processes, binary)
    app = wait_for("the program on the accessibility bus", application)
    press(window, "alt+p", lambda: find(app, "MAKE", "push button"))
    press(window, "alt+a", lambda: find(app, "Disattiva Capture", "push button"))
    x("xsetroot", "-solid", "#12abf0")
    x("xdotool", "mousemove", "5", "5")
    panel = wait_for("the capture panel", lambda: find(app, "Cattura"))
    packed = wait_for("the packed number", lambda: find(panel, "Numero lungo"))
    wait_for("the capture of #12ABF0", lambda: text_of(packed) == PACKED)
    # Capture off first, or the pointer on its way to the readout would change the colour.
    press(window, "alt+d", lambda: find(app, "Attiva Capture", "push button"))

    click(packed)
    wait_for("the message", lambda: find(app, "Codice in Memoria"))
    copied = clipboard_text()
    x("xdotool", "key", "Return")
    wait_for("the message to close", lambda: find(app, "Codice in Memoria") is None)
    press(window, "alt+e", lambda: program.poll() is not None)
    if program.returncode != 0:
        raise RuntimeError(f"the program ended with {program.returncode}")
    return copied


def keepers(binary):
    """The clipboard keepers running: built beside the program, on this test's own display."""
    keeper = os.path.realpath(os.path.join(os.path.dirname(binary), "tinctor-clipboard-keeper"))
    display = f"DISPLAY={os.environ['DISPLAY']}".encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe") != keeper:
                continue
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if display in environ.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass  # gone meanwhile
    return found


def read_line(stream, timeout=TIMEOUT):
    ready, _, _ = select.select([stream], [], [], timeout)
    return stream.readline().strip() if ready else ""


def without_manager(processes, binary):
    copied = copy_packed_number_and_quit(processes, binary)
    after = clipboard_text()
    kept = keepers(binary)
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="elsewhere", text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10, check=True)
    wait_for("the keeper to end once another program copies", lambda: not keepers(binary))
    print(f"without a manager: copied {copied!r}, after exit {after!r} from {len(kept)} keeper")
    return copied == PACKED and after == PACKED and len(kept) == 1


def with_savetargets_manager(processes, binary):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e",
                          "savetargets_manager.py")
    manager = processes.start([sys.executable, script], stdout=subprocess.PIPE, text=True)
    if read_line(manager.stdout) != "ready":
        raise RuntimeError("the SAVE_TARGETS manager did not start")
    copy_packed_number_and_quit(processes, binary)
    saved = read_line(manager.stdout, timeout=1)
    after = clipboard_text()
    kept = keepers(binary)
    print(f"with a SAVE_TARGETS manager: {saved or 'nothing saved'}, after exit {after!r}, "
          f"{len(kept)} keeper")
    manager.terminate()
    manager.wait()
    return saved == f"saved: {PACKED}" and after == PACKED and not kept


def with_xfce4_clipman(processes, binary):
    clipman = processes.start(["xfce4-clipman"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    wait_for("xfce4-clipman to take CLIPBOARD_MANAGER",
             lambda: selection_owner("CLIPBOARD_MANAGER"))
    copy_packed_number_and_quit(processes, binary)
    after = clipboard_text()
    kept = keepers(binary)
    print(f"with xfce4-clipman: after exit {after!r}, {len(kept)} keeper")
    clipman.terminate()
    clipman.wait()
    return after == PACKED and not kept


def check(binary):
    processes = Processes()
    try:
        start_display(processes)
        failures = [run.__name__ for run in (without_manager, with_savetargets_manager,
                                             with_xfce4_clipman) if not run(processes, binary)]
        if failures:
            print("failed:", ", ".join(failures), file=sys.stderr)
            return 1
        return 0
    finally:
        processes.stop_all()


if __name__ == "__main__":
    sys.exit(run_in_private_session(os.path.abspath(__file__), sys.argv[1:], check))
