#!/bin/sh
# Inside the private session bus (see run-session.sh): starts the desktop piece by piece and runs
# the test's phases in order. Every process it starts ends with it.
set -eu

# Under CTest's timeout for the KWin test.
session_seconds=170
test_program=tst_kwincapture
# shellcheck source-path=SCRIPTDIR source=../support/session-lib.sh
. "$WORK/bin/session-lib.sh"

start_pipewire
# Software rendering: no GPU here, nor in CI.
start kwin env LIBGL_ALWAYS_SOFTWARE=1 "$bin/kwin_wayland" --virtual --output-count 2 \
    --width 800 --height 600 --socket "$WAYLAND_DISPLAY" \
    --no-lockscreen --no-global-shortcuts --no-kactivities
wait_for_socket "$WAYLAND_DISPLAY"
wait_for_name org.kde.KWin

start_permission_store
# The KDE back end is a Qt 5 program and a Wayland client of KWin's, run from where it is
# installed: KWin offers its screen-cast protocol only to the program its .desktop file names.
start portal-kde env QT_QPA_PLATFORM=wayland "$KDE_PORTAL"
wait_for_name org.freedesktop.impl.portal.desktop.kde
start_portal_front_end

export QT_QPA_PLATFORM=wayland
phase seeded
phase restored
phase soak
# Last: it ends the KDE back end.
phase ended
