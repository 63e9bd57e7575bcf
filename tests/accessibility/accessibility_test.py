"""Reads the window as a screen reader does, over the desktop's accessibility bus (AT-SPI).

Starts its own Xvfb, D-Bus session and accessibility bus, runs the program given as the only
argument, and checks the page tab list, its four page tabs, which one is selected before and
after Ctrl+2 (and that the change is announced), and the Start buttons' descriptions. Prints
page 1's tree as the screen reader got it.
"""

import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the test leaves the source tree as it found it
import desktop  # noqa: E402
from desktop import find, pump_events, wait_for  # noqa: E402

CAPTIONS = ["plus, minus, mal, geteilt", "Vergleich von 2 Integer-Zahlen",
            "eine Doppel-Schleife", "Potenzrechnung"]
# What each page's Start button must tell about its click, in German.
START_SAYS = [["A div B", "A mod B", "16-Bit-Register", "Division durch Null"],
              ["ohne Vorzeichen", "cmp und jg", "mit Vorzeichen"],
              ["Doppel-Schleife", "Millisekunden", "50000"],
              ["hoch", "mul und loop", "32 Bit"]]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def states(node):
    return {s.value_nick for s in node.getState().getStates()}


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True, timeout=10)


def main(program):
    with desktop.Desktop(program) as session:
        pyatspi = session.pyatspi
        window = session.window
        tab_list = find(window, lambda n: n.getRoleName() == "page tab list")
        check(tab_list is not None, "no page tab list")
        if tab_list is None:
            return
        tabs = [tab_list.getChildAtIndex(i) for i in range(tab_list.childCount)]
        check([t.getRoleName() for t in tabs] == ["page tab"] * 4,
              "the tab list's children: %r" % [t.getRoleName() for t in tabs])
        check([t.name for t in tabs] == CAPTIONS, "the tabs' names: %r" % [t.name for t in tabs])
        selected = lambda: [t.name for t in tabs if "selected" in states(t)]
        check(selected() == CAPTIONS[:1], "selected at start: %r" % selected())
        check(all({"selectable", "focusable"} <= states(t) for t in tabs),
              "every tab is selectable and focusable")

        print("\n".join(desktop.tree(tabs[0], depth=2)))

        for tab, words in zip(tabs, START_SAYS):
            button = find(tab, lambda n: n.getRoleName() == "push button")
            description = button.description if button else ""
            missing = [w for w in words if w not in description]
            check(button is not None and not missing,
                  "Start on %r: description %r lacks %r" % (tab.name, description, missing))

        announced = []
        pyatspi.Registry.registerEventListener(
            lambda e: announced.append((e.type, e.source.name, e.detail1)),
            "object:state-changed:selected", "object:state-changed:focused")
        # Qt learns of the listener over the bus; let that settle before acting.
        deadline = time.monotonic() + 1
        while time.monotonic() < deadline:
            pump_events()
            time.sleep(0.05)

        # A click into the window makes it active (there is no window manager), and focuses
        # the page control, first in the tab order; Ctrl+2 then shows the second page.
        extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(extents.x + 3), str(extents.y + 3), "click", "1")
        wait_for(lambda: "active" in states(window), "the window to become active")
        try:
            wait_for(lambda: "focused" in states(tabs[0]), "focus on the shown tab", 5)
        except TimeoutError as error:
            check(False, str(error))
        xdotool("key", "ctrl+2")
        try:
            wait_for(lambda: selected() == CAPTIONS[1:2], "the second tab to be selected", 10)
        except TimeoutError as error:
            check(False, "%s; selected: %r" % (error, selected()))
        check("focused" in states(tabs[1]) and "focused" not in states(tabs[0]),
              "focus follows the shown tab")
        try:
            wait_for(lambda: ("object:state-changed:selected", CAPTIONS[1], 1) in announced
                     and ("object:state-changed:selected", CAPTIONS[0], 0) in announced,
                     "the change of page announced", 10)
        except TimeoutError:
            check(False, "the change of page was not announced: %r" % announced)
        check(("object:state-changed:focused", CAPTIONS[1], 1) in announced,
              "focus on the new tab not announced: %r" % announced)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: accessibility_test.py PROGRAM")
    desktop.in_dbus_session(sys.argv)
    main(sys.argv[1])
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("all checks passed")
