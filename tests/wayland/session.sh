#!/bin/sh
# Inside the private session bus (see run-session.sh): starts the desktop piece by piece and runs
# the test's phases in order. Every process it starts ends with it.
set -eu

bin=$WORK/bin
logs=$WORK/logs
pids=""

cleanup() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Should the test runner kill run-session.sh outright, its cleanup never runs: this ends the
# whole session (the process group run-session.sh made) on its own, before CTest's timeout.
(sleep 270 && kill -KILL 0) &
pids="$! $pids"

start() {
    name=$1
    shift
    "$@" >"$logs/$name.log" 2>&1 &
    pids="$! $pids"
    last_pid=$!
}

wait_for_name() {
    gdbus wait --session --timeout 30 "$1" || {
        echo "session: $1 did not appear on the bus" >&2
        exit 1
    }
}

phase() {
    echo "== phase $1"
    "$bin/tst_waylandcapture" "$@"
}

wait_for_socket() {
    i=0
    until [ -S "$XDG_RUNTIME_DIR/$1" ]; do
        i=$((i + 1))
        [ "$i" -lt 300 ] || { echo "session: no $1 socket" >&2; exit 1; }
        sleep 0.1
    done
}

start pipewire pipewire
wait_for_socket pipewire-0
start wireplumber wireplumber
# Software rendering: no GPU here, nor in CI.
start mutter env LIBGL_ALWAYS_SOFTWARE=1 mutter --headless --wayland --no-x11 \
    --virtual-monitor 640x480 --virtual-monitor 320x240 --wayland-display="$WAYLAND_DISPLAY"
wait_for_name org.gnome.Mutter.ScreenCast
wait_for_name org.gnome.Mutter.RemoteDesktop
wait_for_socket "$WAYLAND_DISPLAY"

export QT_QPA_PLATFORM=wayland
start colourboard "$bin/tinctor_colourboard"

# No portal yet, and nothing on this bus starts one.
phase missing
phase clipboard

start permission-store /usr/libexec/xdg-permission-store --replace
wait_for_name org.freedesktop.impl.portal.PermissionStore

start_portal() {
    start testportal /usr/bin/python3 "$bin/testportal.py" "$@"
    double_pid=$last_pid
    wait_for_name org.freedesktop.impl.portal.desktop.tinctortest
    start portal /usr/libexec/xdg-desktop-portal --replace
    portal_pid=$last_pid
    wait_for_name org.freedesktop.portal.Desktop
}

start_portal
phase first
phase restored
phase revoked
(export XDG_CONFIG_HOME="$WORK/config-refused" && phase refused)

# A portal whose back end offers no cursor metadata, as xdg-desktop-portal-wlr.
kill "$portal_pid" "$double_pid"
wait "$portal_pid" "$double_pid" 2>/dev/null || true
start_portal --cursor-modes 3
phase pick
