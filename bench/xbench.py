"""What the measurements under X share: a bounded private Xvfb with openbox, just enough of the
X11 protocol to watch windows appear, read a pixel and paint the root, and the CPU time a process
has spent. Only the Python standard library is used, besides Xvfb, openbox and xdotool."""

import ctypes
import os
import resource
import select
import signal
import socket
import struct
import subprocess
import tempfile
import time

# Above this one-minute load average the machine is busy: other work takes turns with what is
# measured, every wake-up costs more, the floor's too, and every ratio is squeezed toward 1.
BUSY_LOAD = 1.0


def load_average():
    """The one-, five- and fifteen-minute load averages."""
    with open("/proc/loadavg") as loads:
        return tuple(float(v) for v in loads.read().split()[:3])


class LoadWatch:
    """The load averages seen at the start of a measurement and at each reading during it."""

    def __init__(self):
        self.readings = [load_average()]

    def read(self):
        self.readings.append(load_average())

    def busiest(self):
        return max(r[0] for r in self.readings)

    def busy(self):
        return self.busiest() > BUSY_LOAD

    def describe(self):
        first, last = self.readings[0], self.readings[-1]
        text = ("load average %.2f %.2f %.2f (1, 5, 15 min) at the start, %.2f %.2f %.2f at the "
                "end, one-minute at most %.2f" % (*first, *last, self.busiest()))
        if self.busy():
            text += ("\nBUSY MACHINE: the one-minute load average went above %g; these figures "
                     "were taken on a busy machine and are not compared with a goal" % BUSY_LOAD)
        return text


# Every process started here dies with the measurement that started it, even when that is killed
# outright, and may spend at most this much CPU time: a stray server cannot load a shared machine.
CPU_BOUND_SECONDS = 600
PR_SET_PDEATHSIG = 1


def bounded():
    """A preexec_fn: the child is killed when its parent dies and has a CPU time limit."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    resource.setrlimit(resource.RLIMIT_CPU, (CPU_BOUND_SECONDS, CPU_BOUND_SECONDS + 5))


def pad4(n):
    return (n + 3) & ~3


class XConnection:
    """A client connection speaking the few X11 requests the measurements need."""

    SUBSTRUCTURE_NOTIFY = 1 << 19
    MAP_NOTIFY = 19
    IS_VIEWABLE = 2
    WM_NAME = 39  # a predefined atom

    def __init__(self, display_number):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X%d" % display_number)
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        body = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        self.id_base, self.id_mask = struct.unpack_from("<II", body, 4)
        vendor_length = struct.unpack_from("<H", body, 16)[0]
        formats = body[21]
        screen = 32 + pad4(vendor_length) + 8 * formats
        self.root = struct.unpack_from("<I", body, screen)[0]
        self.width, self.height = struct.unpack_from("<HH", body, screen + 20)
        self.depth = body[screen + 38]
        self.next_id = 0
        self.sequence = 0
        self.events = []

    def _read(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            data += chunk
        return data

    def _packet(self):
        packet = self._read(32)
        if packet[0] == 1:  # a reply, perhaps longer than 32 bytes
            packet += self._read(struct.unpack_from("<I", packet, 4)[0] * 4)
        return packet

    def _request(self, data):
        """Sends a request and returns its reply (None on an X error), keeping events aside."""
        self.sock.sendall(data)
        self.sequence = (self.sequence + 1) & 0xFFFF
        while True:
            packet = self._packet()
            kind = packet[0] & 0x7F
            if kind > 1:
                self.events.append((time.perf_counter(), packet))
                continue
            if struct.unpack_from("<H", packet, 2)[0] != self.sequence:
                continue
            return packet if kind == 1 else None

    def _void(self, data):
        """A request without a reply, followed by a round trip so that its errors are seen."""
        self.sock.sendall(data)
        self.sequence = (self.sequence + 1) & 0xFFFF
        self._request(struct.pack("<BxH", 43, 1))  # GetInputFocus

    def _new_id(self):
        self.next_id += 1
        return self.id_base | (self.next_id & self.id_mask)

    def watch_root(self):
        self._void(struct.pack("<BxHII I", 2, 4, self.root, 0x800, self.SUBSTRUCTURE_NOTIFY))

    def next_map(self, timeout):
        """The next window mapped on the root, and when the server said so; None on timeout."""
        deadline = time.perf_counter() + timeout
        while True:
            while self.events:
                when, packet = self.events.pop(0)
                if packet[0] & 0x7F == self.MAP_NOTIFY:
                    return when, struct.unpack_from("<I", packet, 8)[0]
            left = deadline - time.perf_counter()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                packet = self._packet()
            except socket.timeout:
                return None
            finally:
                self.sock.settimeout(None)
            self.events.append((time.perf_counter(), packet))

    def drain(self):
        """Forgets what the last run left: whole packets only, to keep the stream in step."""
        self.events.clear()
        while select.select([self.sock], [], [], 0)[0]:
            self._packet()

    def intern(self, name):
        data = name.encode()
        reply = self._request(
            struct.pack("<BBHHxx", 16, 0, 2 + pad4(len(data)) // 4, len(data))
            + data.ljust(pad4(len(data)), b"\0")
        )
        return struct.unpack_from("<I", reply, 8)[0] if reply else 0

    def property(self, window, atom):
        reply = self._request(struct.pack("<BBHIIIII", 20, 0, 6, window, atom, 0, 0, 1024))
        if reply is None or reply[1] == 0:
            return None
        length = struct.unpack_from("<I", reply, 16)[0] * (reply[1] // 8)
        return reply[32 : 32 + length]

    def children(self, window):
        reply = self._request(struct.pack("<BxHI", 15, 2, window))
        if reply is None:
            return []
        count = struct.unpack_from("<H", reply, 16)[0]
        return list(struct.unpack_from("<%dI" % count, reply, 32))

    def viewable(self, window):
        reply = self._request(struct.pack("<BxHI", 3, 2, window))
        return reply is not None and reply[26] == self.IS_VIEWABLE

    def titled_client(self, mapped, title):
        """The viewable window titled title that mapping `mapped` (a frame, or the window
        itself when no window manager runs) has shown, or None."""
        for window in [mapped] + self.children(mapped):
            if self.property(window, self.WM_NAME) == title and self.viewable(window):
                return window
        return None

    def wait_for_window(self, title, timeout):
        """Waits for a window titled title to be mapped: (the moment, the window) or None."""
        deadline = time.perf_counter() + timeout
        while True:
            event = self.next_map(deadline - time.perf_counter())
            if event is None:
                return None
            window = self.titled_client(event[1], title)
            if window is not None:
                return event[0], window

    def origin(self, window):
        """Where the window's top-left pixel lies on the root."""
        reply = self._request(struct.pack("<BxHIIhh", 40, 4, window, self.root, 0, 0))
        return struct.unpack_from("<hh", reply, 12) if reply else None

    def pixel(self, x, y):
        """The root's pixel at (x, y) as 0xRRGGBB, for a 24-bit TrueColor screen."""
        reply = self._request(struct.pack("<BBHIhhHHI", 73, 2, 5, self.root, x, y, 1, 1, 0xFFFFFFFF))
        return struct.unpack_from("<I", reply, 32)[0] & 0xFFFFFF if reply else None

    def paint_root_stripes(self, colours):
        """Covers the root with vertical stripes of the given 0xRRGGBB colours, left to right."""
        pixmap, gc = self._new_id(), self._new_id()
        self._void(struct.pack("<BBHIIHH", 53, self.depth, 4, pixmap, self.root, self.width, 1))
        self._void(struct.pack("<BxHIII", 55, 4, gc, pixmap, 0))
        stripe = self.width // len(colours)
        for index, colour in enumerate(colours):
            self._void(struct.pack("<BxHIII", 56, 4, gc, 0x4, colour))  # foreground
            width = self.width - index * stripe if index == len(colours) - 1 else stripe
            self._void(struct.pack("<BxHIIhhHH", 70, 5, pixmap, gc, index * stripe, 0, width, 1))
        self._void(struct.pack("<BxHIII", 2, 4, self.root, 0x1, pixmap))  # background pixmap
        self._void(struct.pack("<BBHIhhHH", 61, 0, 4, self.root, 0, 0, 0, 0))  # clear it all
        self._void(struct.pack("<BxHI", 60, 2, gc))
        self._void(struct.pack("<BxHI", 54, 2, pixmap))

    def close_window(self, window):
        """Asks the window manager to close a window (_NET_CLOSE_WINDOW), as its frame's close
        button does: the client is sent WM_DELETE_WINDOW."""
        atom = self.intern("_NET_CLOSE_WINDOW")
        mask = (1 << 19) | (1 << 20)  # substructure notify and redirect
        event = struct.pack("<BBHII5I", 33, 32, 0, window, atom, 0, 2, 0, 0, 0)
        self._void(struct.pack("<BBHII", 25, 0, 11, self.root, mask) + event)

    def close(self):
        self.sock.close()


class Session:
    """A private Xvfb of the given size with openbox on it, both bounded; a context manager."""

    def __init__(self, screen="1280x1024x24"):
        self.scratch = tempfile.mkdtemp(prefix="tinctor-bench-x-")
        self.log = open(os.path.join(self.scratch, "x.log"), "wb")
        self.processes = []
        self.x = None
        try:
            self.number = self._start_server(screen)
            self.environment = {
                k: v
                for k, v in os.environ.items()
                if k not in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
                             "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI")
            }
            self.environment["DISPLAY"] = ":%d" % self.number
            self.x = XConnection(self.number)
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _start_server(self, screen):
        reader, writer = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-noreset", "-screen", "0", screen,
             "-nolisten", "tcp"],
            pass_fds=(writer,), stdout=self.log, stderr=self.log, preexec_fn=bounded,
        )
        self.processes.append(server)
        os.close(writer)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(reader, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(reader)
        return int(number)

    def _start_window_manager(self):
        environment = dict(self.environment)
        environment["XDG_CONFIG_HOME"] = os.path.join(self.scratch, "config")
        environment["XDG_CACHE_HOME"] = os.path.join(self.scratch, "cache")
        environment.pop("SESSION_MANAGER", None)
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                   stdout=self.log, stderr=self.log, preexec_fn=bounded)
        self.processes.append(manager)
        check = self.x.intern("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + 20
        while not self.x.property(self.x.root, check):
            if time.monotonic() > deadline or manager.poll() is not None:
                raise RuntimeError("openbox did not start")
            time.sleep(0.005)

    def client_environment(self, runtime_dir):
        """What the program and every floor are started with, the same for each: this display,
        no setting that would choose another platform plugin or scale, and a private runtime
        directory. What the program then sets for itself, the floors set through the same calls
        (bench/floor.cpp)."""
        return dict(self.environment, XDG_RUNTIME_DIR=runtime_dir)

    def start(self, command, runtime_dir):
        """Starts a program on this display; it is stopped with the session."""
        process = subprocess.Popen(
            command, env=self.client_environment(runtime_dir),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=bounded,
        )
        self.processes.append(process)
        return process

    def xdotool(self, *arguments, timeout=10):
        return subprocess.run(["xdotool", *arguments], env=self.environment,
                              capture_output=True, text=True, timeout=timeout)

    def focus(self, window, timeout=5):
        """Gives the window the keyboard focus and waits until it has it."""
        deadline = time.monotonic() + timeout
        self.xdotool("windowactivate", str(window))
        while self.xdotool("getwindowfocus").stdout.strip() != str(window):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.005)
        return True

    def close(self):
        if self.x is not None:
            self.x.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        subprocess.run(["rm", "-rf", self.scratch], check=False)


def cpu_ns(pid):
    """The CPU time all threads of a process have spent so far, in nanoseconds (the scheduler's
    own count: far finer than the clock ticks of /proc/PID/stat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended just now
    return total
