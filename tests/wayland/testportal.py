#!/usr/bin/python3
"""A stand-in desktop portal back end for the Wayland end-to-end test.

Serves org.freedesktop.impl.portal.ScreenCast to the real xdg-desktop-portal front end by
recording every monitor through mutter's own org.gnome.Mutter.ScreenCast API, and
org.freedesktop.impl.portal.Screenshot's PickColor with a fixed colour. Where a desktop would
show its sharing dialog it counts one, and answers as the test told it through
org.tinctor.test.PortalDouble (share, or refuse as a user would).
"""

import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.impl.portal.desktop.tinctortest"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SCREEN_CAST = "org.freedesktop.impl.portal.ScreenCast"
SCREENSHOT = "org.freedesktop.impl.portal.Screenshot"
SESSION = "org.freedesktop.impl.portal.Session"
ACCESS = "org.freedesktop.impl.portal.Access"
CONTROL = "org.tinctor.test.PortalDouble"
MUTTER = "org.gnome.Mutter.ScreenCast"
MUTTER_SESSION = "org.gnome.Mutter.ScreenCast.Session"
MUTTER_STREAM = "org.gnome.Mutter.ScreenCast.Stream"
DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"

# The portal's cursor modes (1 hidden, 2 embedded, 4 metadata) in mutter's numbering.
MUTTER_CURSOR_MODE = {1: 0, 2: 1, 4: 2}
RESTORE_VENDOR = "tinctortest"


def log(*words):
    print("testportal:", *words, file=sys.stderr, flush=True)


def monitor_connectors(bus):
    """Every monitor's connector, in the order of mutter's logical monitors."""
    config = bus.get_object(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig")
    _serial, _monitors, logical, _props = config.GetCurrentState(dbus_interface=DISPLAY_CONFIG)
    return [str(connector) for *_, members, _ in logical for connector, *_ in members]


def stream_placement(bus, stream_path):
    """Where mutter places a monitor's stream, as GNOME's portal back end passes it on: its own
    "position" and "size" parameters, in the layout's units (pixels in mutter's physical layout
    mode, pixels divided by the monitor's scale in the logical one)."""
    stream = bus.get_object(MUTTER, stream_path)
    parameters = stream.Get(MUTTER_STREAM, "Parameters", dbus_interface=dbus.PROPERTIES_IFACE)
    return (tuple(int(v) for v in parameters["position"]),
            tuple(int(v) for v in parameters["size"]))


class Session(dbus.service.Object):
    """One screen-cast session of the front end, and the mutter session that serves it."""

    def __init__(self, bus, path, on_close):
        super().__init__(bus, path)
        self.path = path
        self.options = {}
        self.mutter_session = None
        self.on_close = on_close

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.stop()
        self.remove_from_connection()
        self.on_close(self.path)

    @dbus.service.signal(SESSION, signature="")
    def Closed(self):
        pass

    def end(self):
        """The desktop ends the session: the front end hears it closed."""
        self.stop()
        self.Closed()

    def stop(self):
        if self.mutter_session is not None:
            try:
                self.mutter_session.Stop(dbus_interface=MUTTER_SESSION)
            except dbus.DBusException as error:
                log("stopping the mutter session:", error)
            self.mutter_session = None


class Portal(dbus.service.Object):
    def __init__(self, bus, cursor_modes, picked):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.cursor_modes = cursor_modes
        self.picked = picked
        self.sessions = {}
        self.dialogs = 0
        self.refuse = False

    # Properties the front end reads when it starts.
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SCREEN_CAST:
            return {
                "AvailableSourceTypes": dbus.UInt32(1),
                "AvailableCursorModes": dbus.UInt32(self.cursor_modes),
                "version": dbus.UInt32(4),
            }
        if interface == SCREENSHOT:
            return {"version": dbus.UInt32(2)}
        return {}

    # The test's own controls.
    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def DialogsShown(self):
        return self.dialogs

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def SetRefuse(self, refuse):
        self.refuse = bool(refuse)

    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def StopSharing(self):
        """Ends every screen cast, as the desktop's "stop sharing" button does."""
        stopped = 0
        for session in self.sessions.values():
            if session.mutter_session is not None:
                session.end()
                stopped += 1
        return stopped

    # org.freedesktop.impl.portal.ScreenCast
    @dbus.service.method(SCREEN_CAST, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.sessions[str(session_handle)] = Session(
            self.bus, session_handle, lambda path: self.sessions.pop(str(path), None))
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(SCREEN_CAST, in_signature="oosa{sv}", out_signature="ua{sv}")
    def SelectSources(self, handle, session_handle, app_id, options):
        session = self.sessions.get(str(session_handle))
        if session is None:
            return dbus.UInt32(2), dbus.Dictionary({}, signature="sv")
        session.options = dict(options)
        log("SelectSources", {k: v for k, v in options.items() if k != "restore_data"},
            "restoring" if "restore_data" in options else "new")
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(SCREEN_CAST, in_signature="oossa{sv}", out_signature="ua{sv}",
                         async_callbacks=("reply", "error"))
    def Start(self, handle, session_handle, app_id, parent_window, options, reply, error):
        session = self.sessions.get(str(session_handle))
        if session is None:
            reply(dbus.UInt32(2), dbus.Dictionary({}, signature="sv"))
            return
        restore = session.options.get("restore_data")
        if restore is None or str(restore[0]) != RESTORE_VENDOR:
            # Here a desktop shows its sharing dialog.
            self.dialogs += 1
            if self.refuse:
                reply(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
                return
        try:
            self.record(session, reply)
        except dbus.DBusException as failure:
            log("mutter screen cast failed:", failure)
            reply(dbus.UInt32(2), dbus.Dictionary({}, signature="sv"))

    def record(self, session, reply):
        mode = MUTTER_CURSOR_MODE.get(int(session.options.get("cursor_mode", 1)), 0)
        screen_cast = self.bus.get_object(MUTTER, "/org/gnome/Mutter/ScreenCast")
        path = screen_cast.CreateSession(dbus.Dictionary({}, signature="sv"),
                                         dbus_interface=MUTTER)
        session.mutter_session = self.bus.get_object(MUTTER, path)
        streams = []
        pending = []
        for connector in monitor_connectors(self.bus):
            stream_path = session.mutter_session.RecordMonitor(
                connector, dbus.Dictionary({"cursor-mode": dbus.UInt32(mode)}, signature="sv"),
                dbus_interface=MUTTER_SESSION)
            entry = {"node": None, "path": stream_path}
            streams.append(entry)
            pending.append((stream_path, entry))

        def answer():
            persist = int(session.options.get("persist_mode", 0))
            results = {
                "streams": dbus.Array(
                    [dbus.Struct((dbus.UInt32(s["node"]), dbus.Dictionary({
                        "position": dbus.Struct(s["position"], signature="ii"),
                        "size": dbus.Struct(s["size"], signature="ii"),
                        "source_type": dbus.UInt32(1),
                    }, signature="sv")), signature="ua{sv}") for s in streams],
                    signature="(ua{sv})"),
                "persist_mode": dbus.UInt32(persist),
            }
            if persist:
                results["restore_data"] = dbus.Struct(
                    (RESTORE_VENDOR, dbus.UInt32(1), dbus.String("all-monitors", variant_level=1)),
                    signature="suv")
            reply(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))

        def node_added(node, entry):
            entry["node"] = int(node)
            entry["position"], entry["size"] = stream_placement(self.bus, entry["path"])
            if all(s["node"] is not None for s in streams):
                answer()

        for stream_path, entry in pending:
            self.bus.add_signal_receiver(
                lambda node, entry=entry: node_added(node, entry),
                signal_name="PipeWireStreamAdded", dbus_interface=MUTTER_STREAM,
                path=stream_path)
        session.mutter_session.Start(dbus_interface=MUTTER_SESSION)

    # org.freedesktop.impl.portal.Access: the front end serves Screenshot only with it.
    @dbus.service.method(ACCESS, in_signature="osssssa{sv}", out_signature="ua{sv}")
    def AccessDialog(self, handle, app_id, parent_window, title, subtitle, body, options):
        return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")

    # org.freedesktop.impl.portal.Screenshot
    @dbus.service.method(SCREENSHOT, in_signature="ossa{sv}", out_signature="ua{sv}")
    def PickColor(self, handle, app_id, parent_window, options):
        self.dialogs += 1
        if self.refuse:
            return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")
        colour = dbus.Struct([dbus.Double(c) for c in self.picked], signature="ddd")
        return dbus.UInt32(0), dbus.Dictionary({"color": colour}, signature="sv")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cursor-modes", type=int, default=7)
    parser.add_argument("--picked", type=float, nargs=3, default=(0.2, 0.4, 0.6))
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, args.cursor_modes, args.picked)
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    log("serving as", name.get_name(), "with cursor modes", args.cursor_modes)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
