#!/usr/bin/env python3
"""A clipboard manager reduced to the hand-off: it owns CLIPBOARD_MANAGER, and when a program on
its way out asks it to SAVE_TARGETS, it fetches the clipboard's text from that program, takes the
clipboard over with that text, answers the program, and prints "saved: TEXT". It prints "ready"
once it owns the selection. Runs until it is terminated.

Debian's managers either keep no such selection without a panel, or (xfce4-clipman) answer
too late for the toolkit's wait: this one shows whether the program asks at all.
"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    screen = display.Display()
    atom = screen.intern_atom
    manager, save_targets = atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
    clipboard, targets, utf8 = atom("CLIPBOARD"), atom("TARGETS"), atom("UTF8_STRING")
    incoming = atom("TINCTOR_TEST_SAVED")
    window = screen.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    window.set_selection_owner(manager, X.CurrentTime)
    screen.sync()
    print("ready", flush=True)

    pending = None  # the SAVE_TARGETS request being served
    saved = None
    while True:
        e = screen.next_event()
        if e.type == X.SelectionRequest and e.selection == manager and e.target == save_targets:
            pending = e
            window.convert_selection(clipboard, utf8, incoming, e.time)
        elif e.type == X.SelectionNotify and pending is not None and e.selection == clipboard:
            ok = e.property != X.NONE
            if ok:
                saved = window.get_full_property(incoming, X.AnyPropertyType).value
                window.set_selection_owner(clipboard, X.CurrentTime)
                print("saved:", saved.decode("utf-8"), flush=True)
            reply(pending, ok)
            pending = None
        elif e.type == X.SelectionRequest and e.selection == clipboard and saved is not None:
            serve(e, saved, targets, utf8)
        screen.flush()


def reply(request, ok):
    notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                   selection=request.selection, target=request.target,
                                   property=request.property if ok else X.NONE)
    request.requestor.send_event(notify)


def serve(request, text, targets, utf8):
    if request.target == targets:
        request.requestor.change_property(request.property, Xatom.ATOM, 32, [targets, utf8])
    elif request.target == utf8:
        request.requestor.change_property(request.property, utf8, 8, text)
    else:
        reply(request, False)
        return
    reply(request, True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
