"""Measures two impatient clicks on page 3's Start at A = 50000, given as real X input.

Not a test: a measurement, run by hand with `cmake --build --preset bench --target
impatient_clicks`, or as `PYTHONPATH=testsupport python3 bench/impatient_clicks.py PROGRAM [A]`
(the system's Python, with python3-pyatspi and xdotool; testsupport/ holds the private desktop
it runs the program in). It clicks Start twice, 150 ms apart, and
reads the register-level time box over the accessibility bus until it has not changed for four
seconds; it prints how many runs the clicks started and how long after the first click the last
result came. A read waits while the loops block the window, so it cannot run ahead of them.
"""

import subprocess
import sys
import time

sys.dont_write_bytecode = True
import desktop  # noqa: E402
from desktop import find, wait_for  # noqa: E402


def showing(pyatspi, name):
    return lambda n: n.name == name and n.getState().contains(pyatspi.STATE_SHOWING)


def main(program, passes):
    with desktop.Desktop(program) as session:
        pyatspi = session.pyatspi
        window = session.window
        corner = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(corner.x + 3), str(corner.y + 3), "click", "1",
                        "key", "ctrl+3"], check=True, timeout=10)
        box = wait_for(lambda: find(window, showing(pyatspi, "Zeiten der Assembler-Schleife")),
                       "page 3")
        field = find(window, showing(pyatspi, "Eingabe Wert A"))
        field.queryEditableText().setTextContents(passes)
        start = find(window, lambda n: n.getRoleName() == "push button"
                     and n.getState().contains(pyatspi.STATE_SHOWING))
        button = start.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = str(button.x + button.width // 2), str(button.y + button.height // 2)
        subprocess.run(["xdotool", "mousemove", x, y], check=True, timeout=10)
        time.sleep(0.2)

        def text():
            return box.queryText().getText(0, -1)

        last = text()
        clicked = last_change = time.monotonic()
        subprocess.run(["xdotool", "click", "1", "sleep", "0.15", "click", "1"], check=True,
                       timeout=10)
        while time.monotonic() - last_change < 4:
            now = text()
            if now != last:
                last, last_change = now, time.monotonic()
            time.sleep(0.05)
        times = [line for line in last.split("\n") if line.startswith("msec")]
        print("%d run(s) %s; last result %.2f s after the first click"
              % (len(times), times, last_change - clicked))


if __name__ == "__main__":
    desktop.in_dbus_session(sys.argv)
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "50000")
