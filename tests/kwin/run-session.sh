#!/bin/sh
# The KWin end-to-end test: builds a private Plasma-like session and runs tst_kwincapture's
# phases in it. Run by CTest as: run-session.sh TEST_BINARY SOURCE_DIR
#
# From CTest to the test, four scripts, two outside the session and two inside it:
#   tests/kwin/run-session.sh        this one: checks the tools, copies what the session runs
#   . tests/support/run-lib.sh       the work directory, and run_session: the private bus
#                                    (tests/support/privatebus.conf), as nobody when root
#   -> dbus-run-session -> session.sh (here, run from the work directory)
#        . tests/support/session-lib.sh   starts PipeWire, KWin, the KDE portal; `phase NAME`
#        -> tst_kwincapture NAME          one process a phase
# tests/wayland/run-session.sh runs the same chain, with mutter in place of KWin.
#
# The session: a private D-Bus session bus that activates nothing, PipeWire and WirePlumber,
# KWin headless (--virtual) on two outputs of 800 x 600, the permission store, the KDE portal
# back end and the real xdg-desktop-portal front end. A desktop session is a user's, never
# root's: run as root (as CI is), everything runs as nobody, from copies in a directory of its
# own, since nobody may not be able to read the build tree.
set -eu

test_binary=$1
source_dir=$2

support_dir=$source_dir/../support
# shellcheck source-path=SCRIPTDIR source=../support/run-lib.sh
. "$support_dir/run-lib.sh"

need_session_tools kwin_wayland
kde_portal=$(find /usr/lib /usr/libexec -name xdg-desktop-portal-kde -type f 2>/dev/null | head -n 1)
[ -n "$kde_portal" ] || skip "xdg-desktop-portal-kde is not installed (scripts/install-deps)"
# The KDE portal back end is a Qt 5 program: it needs Qt 5's Wayland plugin too.
need_qt_wayland qt5

make_work kwin
# WORKAROUND: Debian's kwin_wayland carries a file capability (cap_sys_resource), and exec of it
# by an unprivileged user fails with "Operation not permitted"; a plain copy has none.
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
cp "$test_binary" "$source_dir/session.sh" "$support_dir/session-lib.sh" "$work/bin/"

run_session \
    XDG_CURRENT_DESKTOP=KDE \
    WAYLAND_DISPLAY=tinctor-kwin \
    KDE_PORTAL="$kde_portal" \
    -- "$work/bin/session.sh"
