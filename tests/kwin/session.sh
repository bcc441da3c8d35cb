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
(sleep 170 && kill -KILL 0) &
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

wait_for_socket() {
    i=0
    until [ -S "$XDG_RUNTIME_DIR/$1" ]; do
        i=$((i + 1))
        [ "$i" -lt 300 ] || { echo "session: no $1 socket" >&2; exit 1; }
        sleep 0.1
    done
}

phase() {
    echo "== phase $1"
    "$bin/tst_kwincapture" "$@"
}

start pipewire pipewire
wait_for_socket pipewire-0
start wireplumber wireplumber
# Software rendering: no GPU here, nor in CI.
start kwin env LIBGL_ALWAYS_SOFTWARE=1 "$bin/kwin_wayland" --virtual --output-count 2 \
    --width 800 --height 600 --socket "$WAYLAND_DISPLAY" \
    --no-lockscreen --no-global-shortcuts --no-kactivities
wait_for_socket "$WAYLAND_DISPLAY"
wait_for_name org.kde.KWin

start permission-store /usr/libexec/xdg-permission-store --replace
wait_for_name org.freedesktop.impl.portal.PermissionStore
# The KDE back end is a Qt 5 program and a Wayland client of KWin's, run from where it is
# installed: KWin offers its screen-cast protocol only to the program its .desktop file names.
start portal-kde env QT_QPA_PLATFORM=wayland "$KDE_PORTAL"
wait_for_name org.freedesktop.impl.portal.desktop.kde
start portal /usr/libexec/xdg-desktop-portal --replace
wait_for_name org.freedesktop.portal.Desktop

export QT_QPA_PLATFORM=wayland
phase seeded
phase restored
phase soak
# Last: it ends the KDE back end.
phase ended
