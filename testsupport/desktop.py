"""A private desktop for one test or measurement: Xvfb, a D-Bus session, the accessibility
bus and the program.

Everything is started here and stopped again, with time limits, so that a test needs nothing
from the machine it runs on but the programs themselves (CI runs as root with no display).
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 20  # seconds for anything to come up


def _end_with_parent():
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def in_dbus_session(argv):
    """Runs argv again inside a D-Bus session of its own, unless it runs in one already."""
    if os.environ.get("TAVELIN_OWN_DBUS") == "1":
        return
    env = dict(os.environ, TAVELIN_OWN_DBUS="1")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    runner = shutil.which("dbus-run-session")
    if not runner:
        sys.exit("dbus-run-session is missing (package dbus)")
    os.execve(runner, [runner, "--", sys.executable] + argv, env)


def pump_events():
    """Lets the accessibility library take in the events the bus has delivered: its view of the
    program (children, names, states) is a cache kept up to date by them."""
    if "gi" in sys.modules:
        from gi.repository import GLib

        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


def wait_for(condition, what, seconds=WAIT):
    deadline = time.monotonic() + seconds
    while True:
        pump_events()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("gave up waiting for " + what)
        time.sleep(0.05)


class Desktop:
    """Xvfb on a free display, the accessibility bus, and the program under test."""

    def __init__(self, program):
        self.program = program
        self.processes = []
        self.cleanup_dirs = []

    def __enter__(self):
        try:
            self._start_display()
            self._start_accessibility_bus()
            self._start_program()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        # Each in turn, newest first, so that a process can end its own children and reap
        # them; whatever is left of its group then goes.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.processes.clear()
        for directory in self.cleanup_dirs:
            shutil.rmtree(directory, ignore_errors=True)

    def _spawn(self, argv, **kwargs):
        # A process group each, so that whatever a process starts goes down with it; and each
        # ends with this script even when the script is killed (a test's time limit).
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, start_new_session=True,
                                   preexec_fn=_end_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        # A runtime directory of our own keeps the accessibility bus's socket apart from any
        # other test's on the same machine.
        runtime = tempfile.mkdtemp(prefix="tavelin-a11y-")
        self.cleanup_dirs.append(runtime)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        # -displayfd lets Xvfb pick a free display number and tell us which.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise TimeoutError("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before naming its display")
            number += chunk
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + number.decode().strip()

    def _start_accessibility_bus(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise RuntimeError(launcher + " is missing (package at-spi2-core)")
        self._spawn([launcher, "--launch-immediately"], stderr=subprocess.DEVNULL)

        def call(*message):
            out = subprocess.run(["dbus-send", "--session", "--print-reply=literal"] + list(message),
                                 capture_output=True, text=True, timeout=5)
            return out.stdout.strip() if out.returncode == 0 else None

        # Asked before the launcher owns its name, the session bus would start a second one
        # itself, without our display and runtime directory.
        wait_for(lambda: call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
                 == "boolean true", "the accessibility bus launcher")
        # For this script only: the program finds the bus through the session bus.
        os.environ["AT_SPI_BUS_ADDRESS"] = wait_for(
            lambda: call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
            "the accessibility bus")

    def _start_program(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # Qt 6.4 does not register on a bus given this way; through the session bus it does.
        env.pop("AT_SPI_BUS_ADDRESS")
        self.app_process = self._spawn([self.program], env=env)
        import pyatspi  # only now: it connects to the bus named above

        self.pyatspi = pyatspi

        def application():
            if self.app_process.poll() is not None:
                raise RuntimeError("the program ended with %d" % self.app_process.returncode)
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == os.path.basename(self.program):
                    if app.childCount > 0:
                        return app
            return None

        self.app = wait_for(application, "the program on the accessibility bus")
        # Read every name and state afresh, as a screen reader does when it is asked: the
        # library's cache would follow only the events it has subscribed to.
        from gi.repository import Atspi

        Atspi.Accessible.set_cache_mask(self.app, Atspi.Cache.NONE)
        # A call waits for the program while its loops block it (seconds at most), not longer.
        Atspi.set_timeout(WAIT * 1000, WAIT * 1000)
        self.window = self.app.getChildAtIndex(0)


def find(node, predicate, depth=0):
    """The first node (depth first) for which predicate holds."""
    if predicate(node):
        return node
    if depth > 30:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = find(child, predicate, depth + 1)
            if found is not None:
                return found
    return None


def tree(node, indent=0, depth=4):
    """The tree below node as a screen reader gets it: role, name, description, states."""
    names = [s.value_nick for s in node.getState().getStates()]
    shown = [n for n in ("selectable", "selected", "focusable", "focused") if n in names]
    line = "%s%s %r" % ("  " * indent, node.getRoleName(), node.name)
    if node.description:
        line += " (%s)" % node.description
    if shown:
        line += " [" + ", ".join(shown) + "]"
    lines = [line]
    if depth > 0:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                lines += tree(child, indent + 1, depth - 1)
    return lines
