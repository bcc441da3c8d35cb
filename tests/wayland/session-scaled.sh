#!/bin/sh
# Inside the private session bus (see run-session.sh): mutter on two monitors large enough for
# scale 2 (1600 x 960 and 1280 x 1200), in the layout mode given (physical, mutter's default, or
# logical, as GNOME runs fractional and mixed scaling), and the test's "scaled" phase at scales 2
# and 2, then 1 and 2. The board repaints a small square on each monitor all the time, so that
# both streams keep sending frames, and with them the pointer, in any order.
set -eu

# shellcheck source-path=SCRIPTDIR source=../support/session-lib.sh
. "$WORK/bin/session-lib.sh"

layout=$1

start_pipewire
if [ "$layout" = logical ]; then
    # mutter reads its experimental features from settings; the session keeps them in a file.
    GSETTINGS_BACKEND=keyfile gsettings set org.gnome.mutter experimental-features \
        "['scale-monitor-framebuffer']"
    start_mutter GSETTINGS_BACKEND=keyfile -- \
        --virtual-monitor 1600x960 --virtual-monitor 1280x1200
else
    start_mutter -- --virtual-monitor 1600x960 --virtual-monitor 1280x1200
fi
start_permission_store
# shellcheck disable=SC2119 # no options: the stand-in's defaults
start_portal

# Both scale settings run even when the first fails, so that the log tells of both.
failed=0
export QT_QPA_PLATFORM=wayland
for scales in "2 2" "1 2"; do
    # shellcheck disable=SC2086 # one scale a word
    /usr/bin/python3 "$bin/displayconfig.py" "$layout" $scales
    start_board colourboard "$bin/tinctor_colourboard" --scaled --heartbeat
    board_pid=$last_pid
    phase scaled || failed=1
    stop "$board_pid"
done
exit "$failed"
