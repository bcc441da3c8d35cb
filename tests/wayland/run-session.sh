#!/bin/sh
# The Wayland end-to-end test: builds a private desktop session and runs tst_waylandcapture's
# phases in it. Run by CTest as:
#   run-session.sh TEST_BINARY BOARD_BINARY SOURCE_DIR [SESSION_SCRIPT [ARGUMENTS...]]
#
# From CTest to the test, four scripts, two outside the session and two inside it:
#   tests/wayland/run-session.sh     this one: checks the tools, copies what the session runs
#   . tests/support/run-lib.sh       the work directory, and run_session: the private bus
#                                    (tests/support/privatebus.conf), as nobody when root
#   -> dbus-run-session -> session.sh or session-scaled.sh (here, run from the work directory)
#        . tests/support/session-lib.sh   starts PipeWire, mutter, the portal; `phase NAME`
#        -> tst_waylandcapture NAME       one process a phase
# tests/kwin/run-session.sh runs the same chain, with KWin in place of mutter.
#
# The session: a private D-Bus session bus that activates nothing, PipeWire and WirePlumber,
# mutter headless on two virtual monitors, the real xdg-desktop-portal front end pointed at
# testportal.py, and the colour board painted over both monitors. SESSION_SCRIPT (session.sh
# unless given) starts them, with its ARGUMENTS, and runs the phases. A desktop session is a
# user's, never root's: run as root (as CI is), everything runs as nobody, from copies in a
# directory of its own, since nobody may not be able to read the build tree.
set -eu

test_binary=$1
board_binary=$2
source_dir=$3
session_script=${4:-session.sh}
shift 3
[ $# -eq 0 ] || shift

support_dir=$source_dir/../support
# shellcheck source-path=SCRIPTDIR source=../support/run-lib.sh
. "$support_dir/run-lib.sh"

need_session_tools mutter gsettings /usr/bin/python3
/usr/bin/python3 -c 'import dbus, gi; gi.require_version("GLib", "2.0")' 2>/dev/null ||
    skip "python3-dbus or python3-gi is not installed (scripts/install-deps)"

make_work wayland portals config-refused
cp "$test_binary" "$board_binary" "$source_dir/testportal.py" "$source_dir/displayconfig.py" \
    "$source_dir"/session*.sh "$support_dir/session-lib.sh" "$work/bin/"
cp "$source_dir/tinctortest.portal" "$work/portals/"

run_session \
    XDG_CURRENT_DESKTOP=tinctortest \
    XDG_DESKTOP_PORTAL_DIR="$work/portals" \
    WAYLAND_DISPLAY=tinctor-e2e \
    GSETTINGS_BACKEND=memory \
    -- "$work/bin/$session_script" "$@"
