# shellcheck shell=sh
# Sourced by the run-session.sh scripts (tests/wayland, tests/kwin), which set support_dir to
# this directory first: checks the tools, makes the work directory with the tests' session bus
# configuration (privatebus.conf: it activates nothing), and runs the session script on that bus,
# as nobody when run as root, in a process group of its own.

# This directory, where privatebus.conf is: the sourcing script sets it.
: "${support_dir:?}"

skip() {
    echo "SKIP: $*"
    exit 77
}

# need_tools TOOL...: skips unless every TOOL is installed.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
    done
}

# need_qt_wayland QT...: skips unless the Wayland platform plugin of each QT (qt5, qt6) is
# installed.
need_qt_wayland() {
    for qt in "$@"; do
        plugin=$qt/plugins/platforms/libqwayland-generic.so
        find /usr/lib -path "*$plugin" 2>/dev/null | grep -q . ||
            skip "the $qt Wayland plugin is not installed (scripts/install-deps)"
    done
}

# need_session_tools TOOL...: skips unless what every desktop session runs is installed
# (PipeWire, the private bus, the portal's front end and permission store, the test's Wayland
# plugin), and each TOOL its compositor needs.
need_session_tools() {
    need_tools pipewire wireplumber dbus-run-session gdbus setpriv \
        /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-permission-store "$@"
    need_qt_wayland qt6
}

work=""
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
    [ -z "$work" ] || rm -rf "$work"
    exit "$status"
}

# make_work NAME [DIRECTORY...]: the work directory in work, with bin, logs, home, config,
# runtime (where the session's bus listens) and the DIRECTORY given in it, removed when the
# script ends.
make_work() {
    work=$(mktemp -d "/tmp/tinctor-$1.XXXXXX")
    shift
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    for directory in bin logs home config runtime "$@"; do
        mkdir -p "$work/$directory"
    done
    chmod 700 "$work/runtime"
    cp "$support_dir/privatebus.conf" "$work/bus.conf"
}

# run_session [VAR=VALUE...] -- SCRIPT [ARGUMENTS...]: runs SCRIPT on the private session bus,
# with the environment of a desktop session and the VAR=VALUE given, and waits for it.
run_session() {
    # A sanitized build keeps its options; a suppressions file comes along where nobody can read
    # it.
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

    # The arguments become VAR=VALUE... dbus-run-session ... -- sh SCRIPT ARGUMENTS...
    in_environment=1
    for argument; do
        shift
        if [ "$in_environment" -eq 1 ] && [ "$argument" = "--" ]; then
            in_environment=0
            set -- "$@" dbus-run-session --config-file="$work/bus.conf" -- sh
        else
            set -- "$@" "$argument"
        fi
    done

    # shellcheck disable=SC2086 # as_user and sanitizer_options are lists of words
    setsid $as_user env -i \
        PATH=/usr/bin:/bin \
        HOME="$work/home" \
        LANG=C.UTF-8 \
        WORK="$work" \
        XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$work/config" \
        XDG_SESSION_TYPE=wayland \
        NO_AT_BRIDGE=1 \
        $sanitizer_options \
        "$@" &
    session_pid=$!
    wait "$session_pid"
}
