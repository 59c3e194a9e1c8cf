# SPDX-License-Identifier: MIT
"""The real program as a screen reader meets it, through AT-SPI with pyatspi.

    atspi_check.py menu PROGRAM RECORD OPENED WEB-PAGE
    atspi_check.py dialog PROGRAM GAME-FOLDER SETTINGS-FILE

Run with the system's Python, with DBUS_SESSION_BUS_ADDRESS naming a session bus on which the
AT-SPI bus launcher runs. Starts the program itself (its arguments kept apart, no shell), so that
it hears the program's events from the first on. Prints every accessible object of the window it
reads, one a line: role, name, description, actions, relations. Exits 1 on the first fault.

menu: the game's stand-in writes RECORD when it starts; the page opener's stand-in writes OPENED.
dialog: the program finds no game; the check types GAME-FOLDER into the entry and confirms it.
"""

import contextlib
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# A loaded machine (the whole suite at once) can take many seconds; every wait is bounded.
TIMEOUT = 60.0


def fail(text):
    print(f"FAIL: {text}", file=sys.stderr, flush=True)
    sys.exit(1)


def pump(seconds):
    """Runs the event loop for a while, so that the listeners hear what has come in."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, test, explain=None, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        try:
            found = test()
        except Exception:  # an object that has gone away mid-walk; asked again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail(f"{what}: not within {timeout:.0f} s" + (f" ({explain()})" if explain else ""))
        pump(0.05)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that has gone
            continue
    return None


def applications():
    """What the desktop holds, for a failure's message."""
    found = []
    for app in pyatspi.Registry.getDesktop(0):
        try:
            found.append(f"{app.name} (pid {app.get_process_id()})")
        except Exception:
            found.append("(gone)")
    return ", ".join(found) or "nothing"


@contextlib.contextmanager
def running(program, log):
    """The program started from / with its output to `log`, its bridge to AT-SPI telling its story;
    killed at the end if it is still running then."""
    environment = dict(os.environ, QT_LOGGING_RULES="qt.accessibility.atspi*=true")
    with open(log, "w", encoding="utf-8") as output:
        process = subprocess.Popen([program], cwd="/", stdout=output, stderr=subprocess.STDOUT,
                                   env=environment)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def expect_end(process):
    status = process.wait(timeout=TIMEOUT)
    if status != 0:
        fail(f"the program ended with status {status}")


def said(log):
    """What the program has written so far, for a failure's message."""
    with open(log, encoding="utf-8", errors="replace") as output:
        return output.read().strip() or "nothing"


def find_application(process, log):
    def explain():
        state = "runs" if process.poll() is None else f"ended with {process.returncode}"
        return f"the desktop holds {applications()}; the program {state} and said: {said(log)}"

    return wait_for("the program on the accessibility bus", lambda: application(process.pid),
                    explain)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def relations(node):
    found = []
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        for i in range(relation.getNTargets()):
            found.append(f"{kind} {relation.getTarget(i).name!r}")
    return found


def row(node):
    return (node.getRoleName(), node.name, node.description, actions(node), relations(node))


def describe(node, depth=0):
    role, name, description, acts, rels = row(node)
    print(f"{'  ' * depth}{role} | {name!r} | {description!r} | {', '.join(acts) or '-'} | "
          f"{'; '.join(rels) or '-'}", flush=True)
    for child in node:
        describe(child, depth + 1)


def window_named(app, roles):
    for child in app:
        if child.getRoleName() in roles and child.name == "Vornak Menu":
            state = child.getState()
            if state.contains(pyatspi.STATE_VISIBLE):
                return child
    return None


def child_named(parent, role, name):
    for child in parent:
        if child.getRoleName() == role and child.name == name:
            return child
    return None


def find(node, role, name):
    """The first object of that role and name at any depth below `node`."""
    for child in node:
        if child.getRoleName() == role and child.name == name:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press(node, within=1.0):
    """Presses the node; fails unless the call comes back within `within` s."""
    name = node.name
    action = node.queryAction()
    if action.getName(0) != "Press":
        fail(f"the first action of {name!r} is {action.getName(0)!r}")
    started = time.monotonic()
    action.doAction(0)
    took = time.monotonic() - started
    print(f"pressed {name!r}: answered in {took * 1000:.0f} ms", flush=True)
    if took > within:
        fail(f"the press on {name!r} took {took:.1f} s to answer")


def read_lines(path):
    with open(path, encoding="utf-8") as file:
        return file.read().splitlines()


# What the menu is to a screen reader: role, name, description, actions, relations.
def menu_rows(web_page):
    demos = [("Q2DM1", "zyldm1.dm2"), ("Q2DM2", "zyldm2.dm2"), ("Q2DM3", "zyldm3.dm2"),
             ("Q2DM4", "zyldm4.dm2"), ("Q2DM5", "zyldm5.dm2"), ("Q2DM6", "zyldm6.dm2"),
             ("Q2DM7", "zyldm7.dm2"), ("Q2DM8", "zyldm8.dm2"), ("MATCH1", "zylmatch1.dm2")]
    pressable = ["Press", "SetFocus"]
    rows = [("push button", name, f"Plays the demo {demo}", pressable, []) for name, demo in demos]
    rows += [
        ("label", "Click on a Button below to launch the demo:", "", [], []),
        ("link", web_page, "", pressable, []),
        ("push button", "Exit", "", pressable, []),
        ("push button", "Minimise", "", pressable, []),
        ("push button", "Close", "", pressable, []),
    ]
    return rows


def check_menu(program, record, opened, web_page):
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None:
            focused.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    log = record + ".log"
    with running(program, log) as menu_process:
        app = find_application(menu_process, log)
        window = wait_for("the menu window", lambda: window_named(app, ("frame",)))
        print("== the menu", flush=True)
        describe(window)
        rows = [row(child) for child in window]
        if rows != menu_rows(web_page):
            fail(f"the menu's objects are {rows}")

        # The screen reader is told where the focus is as soon as the window opens.
        wait_for("a focus event for the first demo picture", lambda: "Q2DM1" in focused,
                 lambda: f"focus events heard: {focused}; the program said: {said(log)}")
        first = child_named(window, "push button", "Q2DM1")
        if not first.getState().contains(pyatspi.STATE_FOCUSED):
            fail("the first demo picture does not have the focus")
        for child in window:
            focusable = child.getState().contains(pyatspi.STATE_FOCUSABLE)
            if focusable != (child.getRoleName() != "label"):
                fail(f"{child.name!r} is focusable: {focusable}")
        print(f"focus events: {focused}", flush=True)

        print("== a press on Q2DM3 starts the game once", flush=True)
        press(child_named(window, "push button", "Q2DM3"))
        wait_for("the game's start", lambda: os.path.exists(record))
        pump(0.5)
        print("\n".join(read_lines(record)), flush=True)
        game = os.path.dirname(program)
        expected = [f"cwd={game}", f"arg={game}/quake2", "arg=+game", "arg=zyl", "arg=+demomap",
                    "arg=zyldm3.dm2"]
        if read_lines(record) != expected:
            fail(f"the game was started as {read_lines(record)}")
        os.remove(record)

        print("== a press on a missing demo answers at once; then the alert", flush=True)
        press(child_named(window, "push button", "Q2DM1"))
        alert = wait_for("the alert", lambda: window_named(app, ("alert",)))
        describe(alert)
        missing = f"File not found : {game}/zyl/demos/zyldm1.dm2"
        if find(alert, "label", missing) is None:
            fail(f"the alert does not read {missing!r}")
        ok = find(alert, "push button", "OK")
        if ok is None:
            fail("the alert has no OK button")
        press(ok)
        wait_for("the alert's closing", lambda: window_named(app, ("alert",)) is None)
        if os.path.exists(record):
            fail("the missing demo started the game")

        print("== a press on the link opens the page", flush=True)
        press(child_named(window, "link", web_page))
        wait_for("the page opener's start", lambda: os.path.exists(opened))
        pump(0.2)
        if read_lines(opened) != [web_page + "/"]:
            fail(f"the page opener was given {read_lines(opened)}")

        print("== a press on Minimise takes the window off the screen", flush=True)
        if not showing(window):
            fail("the menu is not showing before it is minimised")
        press(child_named(window, "push button", "Minimise"))
        wait_for("the menu off the screen", lambda: not showing(window))

        print("== a press on Exit ends the program", flush=True)
        press(child_named(window, "push button", "Exit"))
        expect_end(menu_process)


def check_dialog(program, folder, settings):
    log = settings + ".program.log"
    with running(program, log) as dialog_process:
        app = find_application(dialog_process, log)
        dialog = wait_for("the dialog", lambda: window_named(app, ("dialog",)))
        print("== the dialog", flush=True)
        describe(dialog)
        prompt = ("Cannot Find the Quake2 Executable. Please enter the path below "
                  "(eg '/usr/local/games/quake2') :")
        rows = [row(child) for child in dialog]
        # Qt's push buttons name the window they belong to as what they control.
        pressable = ["Press", "SetFocus"]
        expected = [
            ("push button", "OK", "", pressable, ["controller for 'Vornak Menu'"]),
            ("push button", "Cancel", "", pressable, ["controller for 'Vornak Menu'"]),
            ("text", prompt, "", ["SetFocus"], [f"labelled by {prompt!r}"]),
            ("label", prompt, "", [], [f"label for {prompt!r}"]),
        ]
        if rows != expected:
            fail(f"the dialog's objects are {rows}")
        entry = child_named(dialog, "text", prompt)
        if not entry.getState().contains(pyatspi.STATE_EDITABLE):
            fail("the entry cannot be edited")

        print("== the entry filled in, OK opens the menu and stores the path", flush=True)
        entry.queryEditableText().setTextContents(folder)
        wait_for("the entry's text", lambda: entry.queryText().getText(0, -1) == folder)
        press(child_named(dialog, "push button", "OK"))
        menu = wait_for("the menu", lambda: window_named(app, ("frame",)))
        wait_for("the dialog's hiding", lambda: window_named(app, ("dialog",)) is None)
        print(f"the menu opened with {menu.childCount} objects", flush=True)
        stored = f"Game%20Path={folder}/quake2"
        wait_for("the stored path", lambda: stored in read_lines(settings))
        press(child_named(menu, "push button", "Close"))
        expect_end(dialog_process)


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "menu":
        check_menu(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "dialog":
        check_dialog(*sys.argv[2:])
    else:
        fail(__doc__)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
