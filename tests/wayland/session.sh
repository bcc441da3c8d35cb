#!/bin/sh
# Inside the private session bus (see run-session.sh): mutter on two monitors at scale 1, and the
# test's phases in order.
set -eu

# shellcheck source-path=SCRIPTDIR source=../support/session-lib.sh
. "$WORK/bin/session-lib.sh"

start_pipewire
start_mutter -- --virtual-monitor 640x480 --virtual-monitor 320x240

export QT_QPA_PLATFORM=wayland
start_board colourboard "$bin/tinctor_colourboard"

# No portal yet, and nothing on this bus starts one.
phase missing
phase clipboard

start_permission_store
start_portal
phase first
phase restored
phase revoked
(export XDG_CONFIG_HOME="$WORK/config-refused" && phase refused)

# A portal whose back end offers no cursor metadata, as xdg-desktop-portal-wlr.
stop "$portal_pid" "$double_pid"
start_portal --cursor-modes 3
phase pick
