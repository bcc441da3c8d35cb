#!/usr/bin/python3
"""Sets the scales of the end-to-end session's monitors through mutter's display configuration,
as GNOME's display settings do: displayconfig.py LAYOUT SCALE... (LAYOUT logical or physical,
one scale a monitor, in the order of their connectors). A fractional scale is taken as mutter
offers it for the monitor's mode: the offered one nearest, within 0.02 (1.75 is 1.73913 for
1920 x 1080, whose logical size is then whole). The monitors are laid out side by side,
top-aligned, in that order. Fails when mutter does not lay monitors out as LAYOUT says, or does
not offer a scale.
"""

import sys

import dbus

DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"
PATH = "/org/gnome/Mutter/DisplayConfig"
LAYOUT_MODES = {"logical": 1, "physical": 2}
TEMPORARY = 1


def fail(*words):
    print("displayconfig:", *words, file=sys.stderr)
    sys.exit(1)


def current_state(config):
    return config.GetCurrentState(dbus_interface=DISPLAY_CONFIG)


def main():
    layout = sys.argv[1]
    scales = [float(s) for s in sys.argv[2:]]
    config = dbus.SessionBus().get_object(DISPLAY_CONFIG, PATH)
    serial, monitors, _logical, properties = current_state(config)
    mode = int(properties.get("layout-mode", 0))
    if mode != LAYOUT_MODES[layout]:
        fail("mutter lays monitors out in mode", mode, "not", layout)
    monitors = sorted(monitors, key=lambda m: str(m[0][0]))
    if len(monitors) != len(scales):
        fail(len(monitors), "monitors for", len(scales), "scales")

    x = 0
    logical = []
    chosen = []
    for (identity, modes, _props), scale in zip(monitors, scales):
        connector = identity[0]
        current = next((m for m in modes if m[6].get("is-current")), None)
        if current is None:
            fail(connector, "has no current mode")
        mode_id, width = str(current[0]), int(current[1])
        offered = [float(s) for s in current[5]]
        nearest = min(offered, key=lambda s: abs(s - scale))
        if abs(nearest - scale) > 0.02:
            fail(connector, "is not offered scale", scale, "only", offered)
        scale = nearest
        chosen.append(scale)
        logical.append(dbus.Struct(
            (dbus.Int32(x), dbus.Int32(0), dbus.Double(scale), dbus.UInt32(0),
             dbus.Boolean(x == 0),
             [dbus.Struct((connector, mode_id, dbus.Dictionary({}, signature="sv")),
                          signature="ssa{sv}")]),
            signature="iiduba(ssa{sv})"))
        x += width if layout == "physical" else round(width / scale)
    config.ApplyMonitorsConfig(serial, dbus.UInt32(TEMPORARY), logical,
                               dbus.Dictionary({}, signature="sv"),
                               dbus_interface=DISPLAY_CONFIG)

    _serial, _monitors, applied, _props = current_state(config)
    placed = sorted((int(m[0]), int(m[1]), float(m[2]), str(m[5][0][0])) for m in applied)
    print("displayconfig:", layout, "layout:", placed)
    if [p[2] for p in placed] != chosen:
        fail("mutter did not apply the scales")


if __name__ == "__main__":
    main()
