#!/bin/sh
# The KWin end-to-end test: builds a private Plasma-like session and runs tst_kwincapture's
# phases in it. Run by CTest as: run-session.sh TEST_BINARY SOURCE_DIR
#
# The session: a private D-Bus session bus that activates nothing, PipeWire and WirePlumber,
# KWin headless (--virtual) on two outputs of 800 x 600, the permission store, the KDE portal
# back end and the real xdg-desktop-portal front end. A desktop session is a user's, never
# root's: run as root (as CI is), everything runs as nobody, from copies in a directory of its
# own, since nobody may not be able to read the build tree.
set -eu

test_binary=$1
source_dir=$2

skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in kwin_wayland pipewire wireplumber dbus-run-session gdbus setpriv \
    /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-permission-store; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
done
kde_portal=$(find /usr/lib /usr/libexec -name xdg-desktop-portal-kde -type f 2>/dev/null | head -n 1)
[ -n "$kde_portal" ] || skip "xdg-desktop-portal-kde is not installed (scripts/install-deps)"
# The KDE portal back end is a Qt 5 program, the test a Qt 6 one: each needs its Wayland plugin.
for plugin in qt5/plugins/platforms/libqwayland-generic.so qt6/plugins/platforms/libqwayland-generic.so; do
    find /usr/lib -path "*$plugin" 2>/dev/null | grep -q . ||
        skip "the $(dirname "$(dirname "$(dirname "$plugin")")") Wayland plugin is not installed (scripts/install-deps)"
done

work=$(mktemp -d /tmp/tinctor-kwin.XXXXXX)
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

mkdir -p "$work/bin" "$work/logs" "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
# WORKAROUND: Debian's kwin_wayland carries a file capability (cap_sys_resource), and exec of it
# by an unprivileged user fails with "Operation not permitted"; a plain copy has none.
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
cp "$test_binary" "$source_dir/session.sh" "$work/bin/"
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
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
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
    XDG_CURRENT_DESKTOP=KDE \
    WAYLAND_DISPLAY=tinctor-kwin \
    KDE_PORTAL="$kde_portal" \
    NO_AT_BRIDGE=1 \
    $sanitizer_options \
    dbus-run-session --config-file="$work/bus.conf" -- sh "$work/bin/session.sh" &
session_pid=$!
wait "$session_pid"
