# shellcheck shell=sh
# Sourced by the session scripts (tests/wayland/session*.sh, tests/kwin/session.sh), inside the
# private session bus run-lib.sh makes: starts the desktop piece by piece, and ends every process
# it started with the script. A script may set, before it sources this, test_program (the test
# binary phase runs) and session_seconds (how long the session may take in all).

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
(sleep "${session_seconds:-270}" && kill -KILL 0) &
pids="$! $pids"

# start NAME COMMAND...: runs COMMAND in the background, its output in logs/NAME.log.
start() {
    name=$1
    shift
    "$@" >>"$logs/$name.log" 2>&1 &
    pids="$! $pids"
    last_pid=$!
}

# stop PID...: ends processes start started, and waits for them.
stop() {
    kill "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

wait_for_name() {
    gdbus wait --session --timeout 30 "$1" || {
        echo "session: $1 did not appear on the bus" >&2
        exit 1
    }
}

phase() {
    echo "== phase $*"
    "$bin/${test_program:-tst_waylandcapture}" "$@"
}

# wait_until SECONDS FAILURE TEST...: until the test command holds, looked at ten times a
# second; the limit only for what never comes.
wait_until() {
    tenths=$(($1 * 10))
    failure=$2
    shift 2
    i=0
    until "$@"; do
        i=$((i + 1))
        [ "$i" -lt "$tenths" ] || {
            echo "session: $failure" >&2
            exit 1
        }
        sleep 0.1
    done
}

wait_for_socket() {
    wait_until 30 "no $1 socket" test -S "$XDG_RUNTIME_DIR/$1"
}

# start_board NAME PROGRAM ARGS...: a test board, waited for until it shows on every monitor.
start_board() {
    board_ready="$WORK/$1-shown-$$-$(date +%s%N)"
    start "$@" --ready "$board_ready"
    # Two minutes only for a board that never shows.
    wait_until 120 "$1 never showed on every monitor" test -e "$board_ready"
}

start_pipewire() {
    start pipewire pipewire
    wait_for_socket pipewire-0
    start wireplumber wireplumber
}

# start_mutter [VAR=VALUE...] -- MUTTER OPTIONS...: mutter headless, in software rendering (no
# GPU here, nor in CI), with the environment given.
start_mutter() {
    environment=""
    while [ "$1" != "--" ]; do
        environment="$environment $1"
        shift
    done
    shift
    # shellcheck disable=SC2086 # the environment is a list of words
    start mutter env LIBGL_ALWAYS_SOFTWARE=1 $environment mutter --headless --wayland --no-x11 \
        --wayland-display="$WAYLAND_DISPLAY" "$@"
    wait_for_name org.gnome.Mutter.ScreenCast
    wait_for_name org.gnome.Mutter.RemoteDesktop
    wait_for_name org.gnome.Mutter.DisplayConfig
    wait_for_socket "$WAYLAND_DISPLAY"
}

start_permission_store() {
    start permission-store /usr/libexec/xdg-permission-store --replace
    wait_for_name org.freedesktop.impl.portal.PermissionStore
}

# start_portal_front_end: the real xdg-desktop-portal, which finds the back ends XDG_CURRENT_DESKTOP
# names already on the bus; its process id in portal_pid.
# shellcheck disable=SC2034 # the session scripts use the id
start_portal_front_end() {
    start portal /usr/libexec/xdg-desktop-portal --replace
    portal_pid=$last_pid
    wait_for_name org.freedesktop.portal.Desktop
}

# start_portal [testportal.py options]: the real front end, and the stand-in back end; their
# process ids in portal_pid and double_pid.
# shellcheck disable=SC2034 # the session scripts use the ids
start_portal() {
    start testportal /usr/bin/python3 "$bin/testportal.py" "$@"
    double_pid=$last_pid
    wait_for_name org.freedesktop.impl.portal.desktop.tinctortest
    start_portal_front_end
}
