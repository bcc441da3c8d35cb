#!/bin/sh
# The Wayland end-to-end test: builds a private desktop session and runs tst_waylandcapture's
# phases in it. Run by CTest as:
#   run-session.sh TEST_BINARY BOARD_BINARY SOURCE_DIR [SESSION_SCRIPT [ARGUMENTS...]]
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

skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in mutter pipewire wireplumber dbus-run-session gdbus gsettings setpriv \
    /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-permission-store /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
done
/usr/bin/python3 -c 'import dbus, gi; gi.require_version("GLib", "2.0")' 2>/dev/null ||
    skip "python3-dbus or python3-gi is not installed (scripts/install-deps)"
qt_plugins=$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' 2>/dev/null | head -n 1)
[ -n "$qt_plugins" ] || skip "qt6-wayland is not installed (scripts/install-deps)"

work=$(mktemp -d /tmp/tinctor-wayland.XXXXXX)
session_pid=""
cleanup() {
    status=$?
    set +e
    # The whole session runs in a process group of its own: end it all, then its files.
    if [ -n "$session_pid" ]; then
        kill -TERM "-$session_pid" 2>/dev/null || true
        sleep 1
        kill -KILL "-$session_pid" 2>/dev/null || true
    fi
    if [ "$status" -ne 0 ] && [ -d "$work/logs" ]; then
        for log in "$work"/logs/*.log; do
            [ -f "$log" ] || continue
            echo "==== $(basename "$log")"
            tail -n 40 "$log"
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/bin" "$work/portals" "$work/logs" "$work/home" "$work/config" \
    "$work/config-refused" "$work/runtime"
chmod 700 "$work/runtime"
cp "$test_binary" "$board_binary" "$source_dir/testportal.py" "$source_dir/displayconfig.py" \
    "$source_dir"/session*.sh "$work/bin/"
cp "$source_dir/tinctortest.portal" "$work/portals/"
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

# A sanitized build keeps its options; a suppressions file comes along where nobody can read it.
sanitizer_options=""
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    value=$(printenv "$name" || true)
    [ -n "$value" ] || continue
    suppressions=$(printf '%s\n' "$value" | tr ':' '\n' | sed -n 's/^suppressions=//p')
    if [ -n "$suppressions" ] && [ -f "$suppressions" ]; then
        cp "$suppressions" "$work/$name.supp"
        value=$(printf '%s\n' "$value" | sed "s#suppressions=[^:]*#suppressions=$work/$name.supp#")
    fi
    sanitizer_options="$sanitizer_options $name=$value"
done

as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$work"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi

setsid $as_user env -i \
    PATH=/usr/bin:/bin \
    HOME="$work/home" \
    LANG=C.UTF-8 \
    WORK="$work" \
    XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/config" \
    XDG_SESSION_TYPE=wayland \
    XDG_CURRENT_DESKTOP=tinctortest \
    XDG_DESKTOP_PORTAL_DIR="$work/portals" \
    WAYLAND_DISPLAY=tinctor-e2e \
    GSETTINGS_BACKEND=memory \
    NO_AT_BRIDGE=1 \
    $sanitizer_options \
    dbus-run-session --config-file="$work/bus.conf" -- sh "$work/bin/$session_script" "$@" &
session_pid=$!
wait "$session_pid"
