#!/bin/sh
# Inside the private session bus (see run-session.sh): mutter in logical layout (as GNOME runs
# fractional scaling) on two monitors of 1920 x 1080, at scales 1.25, 1.5 and 1.75 each (1.73913,
# as mutter offers it for the mode), and 1 beside 1.5; at each, the board drawn pixel for pixel
# by pixelboard and the test's "fractional" phase.
set -eu

# shellcheck source-path=SCRIPTDIR source=../support/session-lib.sh
. "$WORK/bin/session-lib.sh"

start_pipewire
GSETTINGS_BACKEND=keyfile gsettings set org.gnome.mutter experimental-features \
    "['scale-monitor-framebuffer']"
start_mutter GSETTINGS_BACKEND=keyfile -- \
    --virtual-monitor 1920x1080 --virtual-monitor 1920x1080
start_permission_store
# shellcheck disable=SC2119 # no options: the stand-in's defaults
start_portal

# Every setting runs even when one fails, so that the log tells of all.
failed=0
export QT_QPA_PLATFORM=wayland
for scales in "1.25 1.25" "1.5 1.5" "1.75 1.75" "1 1.5"; do
    # shellcheck disable=SC2086 # one scale a word
    /usr/bin/python3 "$bin/displayconfig.py" logical $scales
    start pixelboard "$bin/tinctor_pixelboard"
    board_pid=$last_pid
    TINCTOR_BOARD_SCALES=$scales phase fractional || failed=1
    stop "$board_pid"
done
exit "$failed"
