"""A private desktop for the end-to-end scripts beside this file: a D-Bus session and runtime
directory of their own, an Xvfb display on a free number, the program's accessibility bus read
through Debian's pyatspi, and xdotool for keys and clicks. Every process started is ended."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

INNER = "TINCTOR_DESKTOP_INSIDE_SESSION"
TIMEOUT = 20


def run_in_private_session(script, args, inner):
    """Runs inner(args) inside dbus-run-session, with a private runtime directory and home, so
    that the accessibility bus and whatever else the session starts are this test's own. Called
    from the script's main: the script runs itself again inside the session."""
    if os.environ.get(INNER):
        try:
            return inner(*args)
        except RuntimeError as error:
            print(error, file=sys.stderr)
            return 1
    home = tempfile.mkdtemp(prefix="tinctor-desktop-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_DATA_HOME=os.path.join(home, "data"), **{INNER: "1"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    session = subprocess.Popen(["dbus-run-session", "--", sys.executable, script, *args],
                               env=env, start_new_session=True)
    try:
        status = session.wait(timeout=TIMEOUT * 4)
    except subprocess.TimeoutExpired:
        status = 1
        print("the session did not end in time", file=sys.stderr)
    # Whatever the session bus started and left behind is in the session's own process group.
    try:
        os.killpg(session.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    session.wait()
    shutil.rmtree(home, ignore_errors=True)
    return status


class Processes:
    """The processes a test starts, ended in reverse order however the test ends."""

    def __init__(self):
        self.started = []

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, **kwargs)
        self.started.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def start_display(processes):
    """An Xvfb on a free display, which becomes this process's DISPLAY."""
    reading, writing = os.pipe()
    processes.start(["Xvfb", "-displayfd", str(writing), "-noreset", "-nolisten", "tcp",
                     "-screen", "0", "1024x768x24"],
                    pass_fds=(writing,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    with os.fdopen(reading) as display:
        number = display.readline().strip()
    if not number:
        raise RuntimeError("Xvfb gave no display")
    os.environ["DISPLAY"] = ":" + number
    return os.environ["DISPLAY"]


def start_program(processes, binary):
    """The program with its accessibility bridge on, and its main window's X id."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = processes.start([binary], env=env)
    window = wait_for("the main window",
                      lambda: x("xdotool", "search", "--onlyvisible", "--name", "^Tinctor$"))
    return program, window.split()[0]


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.1)


def x(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout.strip()


def press(window, keys, done):
    """Presses keys on window until done() says they were taken: the first may come before the
    window has taken the focus it was given."""
    for _ in range(5):
        x("xdotool", "windowfocus", "--sync", window)
        x("xdotool", "key", "--clearmodifiers", keys)
        try:
            return wait_for(keys, done, timeout=2)
        except RuntimeError:
            continue
    raise RuntimeError(f"{keys} was not taken")


def accessibility():
    """pyatspi, imported only once the session is there: it finds the bus through it."""
    import pyatspi

    return pyatspi


def application(name="Tinctor"):
    desktop = accessibility().Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def find(root, name, role=None):
    """The first accessible under root with that name (and role name), depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if node.name == name and (role is None or node.getRoleName() == role):
                return node
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except Exception:  # an object gone while walking: skip it
            continue
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def click(node):
    """A real click of the left button in the middle of the accessible's place on screen."""
    extents = node.queryComponent().getExtents(accessibility().DESKTOP_COORDS)
    x("xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
      str(extents.y + extents.height // 2))
    x("xdotool", "click", "1")
