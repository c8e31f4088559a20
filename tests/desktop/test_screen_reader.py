#!/usr/bin/python3
"""The user edition as a screen reader finds it: the accessible tree that the program publishes
on a real AT-SPI bus, read with Debian's pyatspi. Every question is a label, every answer list is
labelled by its question and tells its place, and "Рекомендации" is a push button; pressing it
through the bus shows the recommendations in a text box of that name, with a push button
"Назад" under it.

The test runs in a D-Bus session of its own (it starts itself again under dbus-run-session),
starts the accessibility bus there (at-spi-bus-launcher --launch-immediately) and the program
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. It prints the question page as a screen reader would
announce it, and keeps that text beside the screenshots (screen-reader-question-page.txt).
A right click on the recommendations opens Qt's own context menu, whose items are heard in
Russian as the arrow keys move through it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
OWN_BUS = "SYMPTRA_OWN_SESSION_BUS"

if __name__ == "__main__" and not os.environ.get(OWN_BUS):
    if not os.path.exists(LAUNCHER) or not os.path.exists("/usr/bin/dbus-run-session"):
        print("at-spi2-core or dbus is missing; skipped")
        sys.exit(77)
    os.environ[OWN_BUS] = "1"
    os.execv("/usr/bin/dbus-run-session",
             ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:])

# pyatspi still calls the older names of the library it wraps.
warnings.filterwarnings("ignore", category=DeprecationWarning)
try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("python3-pyatspi is missing; skipped")
    sys.exit(77)

from desktop import wait_until
from symptra import Session, run_tests, sample_questions, sample_texts


class AccessibilityBus:
    """The accessibility bus of this D-Bus session, started at once and stopped at the end. Its
    socket lies in a runtime folder of its own: without one the launcher takes the user's cache
    folder, where a second test running meanwhile would put its bus in the place of this one's."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="symptra-a11y-")
        self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                         env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self.address, what="the accessibility bus")
        return self

    def __exit__(self, *exc):
        self.launcher.terminate()
        self.launcher.wait(timeout=10)
        shutil.rmtree(self.runtime, ignore_errors=True)

    @staticmethod
    def address():
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True, text=True, timeout=10)
        return result.returncode == 0 and "unix:" in result.stdout


# What a screen reader reads of an object.

def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def children(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child


def walk(accessible):
    """Every showing object under accessible, depth first, in the order a screen reader moves."""
    for child in children(accessible):
        if showing(child):
            yield child
            yield from walk(child)


def related(accessible, relation):
    for item in accessible.getRelationSet():
        if item.getRelationType() == relation:
            return [item.getTarget(i) for i in range(item.getNTargets())]
    return []


def announce(accessible):
    """One object as a screen reader says it: what labels it, its role, its name or value, its
    description. Unnamed fillers and panes, which it passes over, give None."""
    role = accessible.getRoleName()
    labels = [label.name for label in related(accessible, pyatspi.RELATION_LABELLED_BY)]
    if role in ("filler", "panel", "layered pane", "scroll pane", "viewport", "page tab list",
                "list", "list item") and not accessible.name and not labels:
        return None
    parts = labels + [role]
    if accessible.name:
        parts.append(accessible.name)
    if accessible.description:
        parts.append(accessible.description)
    return ", ".join(parts)


def main_window_on_the_bus(pid):
    """The program's main window as the bus shows it now, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            app.clear_cache()
            return next((child for child in children(app) if child.name == "Опросник"), None)
    return None


class ScreenReaderOnTheDesktop(unittest.TestCase):
    def test_questions_lists_and_button_are_found_and_the_button_presses(self):
        questions = sample_questions()
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        with AccessibilityBus(), Session() as session:
            session.main_window()
            pid = session.program.pid

            def frame():
                return main_window_on_the_bus(pid)

            window = wait_until(frame, timeout=20, what="the main window on the bus")
            objects = wait_until(lambda: [o for o in walk(window)
                                          if o.getRoleName() == "combo box"] and list(walk(window)),
                                 what="the question page on the bus")

            spoken = [line for line in map(announce, objects) if line]
            tree = "\n".join(spoken)
            print("\nThe question page as a screen reader announces it:\n" + tree)
            shots = os.environ.get("SYMPTRA_SHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
                with open(os.path.join(shots, "screen-reader-question-page.txt"), "w",
                          encoding="utf-8") as file:
                    file.write(tree + "\n")

            labels = [o.name for o in objects if o.getRoleName() == "label"]
            for question in questions:
                self.assertIn(question, labels)

            lists = [o for o in objects if o.getRoleName() == "combo box"]
            self.assertEqual(len(lists), len(questions))
            for number, (answers, question) in enumerate(zip(lists, questions), 1):
                self.assertEqual([label.name for label in
                                  related(answers, pyatspi.RELATION_LABELLED_BY)], [question])
                self.assertEqual(answers.description, f"Вопрос {number} из {len(questions)}")
                self.assertTrue(answers.getState().contains(pyatspi.STATE_FOCUSABLE))

            buttons = [o for o in objects
                       if o.getRoleName() == "push button" and o.name == "Рекомендации"]
            self.assertEqual(len(buttons), 1)
            button = buttons[0]
            self.assertTrue(button.getState().contains(pyatspi.STATE_FOCUSABLE))

            # Pressed as a screen reader presses it.
            action = button.queryAction()
            press = next(i for i in range(action.nActions) if action.getName(i) == "Press")
            action.doAction(press)

            def results():
                found = frame()
                if not found:
                    return None
                shown = list(walk(found))
                box = next((o for o in shown if o.name == "Рекомендации"
                            and o.getRoleName() == "text"), None)
                back = next((o for o in shown if o.name == "Назад"
                             and o.getRoleName() == "push button"), None)
                return box and back and (box, back)

            box, _ = wait_until(results, what="the recommendations on the bus")
            self.assertTrue(box.getState().contains(pyatspi.STATE_READ_ONLY) or
                            not box.getState().contains(pyatspi.STATE_EDITABLE))
            text = box.queryText()
            lines = [line for line in text.getText(0, text.characterCount).split("\n") if line]
            self.assertTrue(lines, "some recommendation is read")
            texts = sample_texts()
            for line in lines:
                self.assertIn(line, texts)
            session.save_screenshot("screen-reader-results-user-1920x1080.png")


def everything(accessible):
    """Every object under accessible, shown or not."""
    for child in children(accessible):
        yield child
        yield from everything(child)


def recommendations_heard(window):
    """The recommendations a screen reader can reach in the window, on a page shown or not."""
    heard = []
    for item in everything(window):
        if item.getRoleName() == "text" and item.name == "Рекомендации":
            text = item.queryText()
            heard += [line for line in text.getText(0, text.characterCount).split("\n") if line]
    return heard


class KioskForgetsTheLastPatient(unittest.TestCase):
    def test_recommendations_cannot_be_read_after_the_reset(self):
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # Eight seconds without input, where a clinic sets whole minutes.
        os.environ["SYMPTRA_RESET_MINUTES"] = "0.133"
        try:
            with AccessibilityBus(), Session() as session:
                session.main_window()
                pid = session.program.pid

                def shown():
                    window = main_window_on_the_bus(pid)
                    return window and list(walk(window))

                button = wait_until(lambda: next((o for o in shown() or []
                                                  if o.name == "Рекомендации" and
                                                  o.getRoleName() == "push button"), None),
                                    what="the button on the bus")
                # A key first: what the bus does is no input to the program's idle time.
                session.desktop.key("shift")
                action = button.queryAction()
                action.doAction(next(i for i in range(action.nActions)
                                     if action.getName(i) == "Press"))
                heard = wait_until(lambda: recommendations_heard(main_window_on_the_bus(pid)),
                                   what="the recommendations on the bus")
                self.assertTrue(set(heard) <= set(sample_texts()))

                # Left alone: the question page again, and nothing of the last patient's
                # recommendations anywhere in the window.
                wait_until(lambda: any(o.getRoleName() == "combo box" for o in shown() or []),
                           timeout=30, what="the question page after the reset")
                self.assertEqual(recommendations_heard(main_window_on_the_bus(pid)), [])
        finally:
            del os.environ["SYMPTRA_RESET_MINUTES"]


class HeardMenuItems:
    """The menu items a screen reader announces as the focus moves to them (events of the bus,
    since an open popup menu is not listed among the application's children)."""

    def __init__(self):
        self.heard = []

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self._focused, "object:state-changed:focused")
        return self

    def __exit__(self, *exc):
        pyatspi.Registry.deregisterEventListener(self._focused, "object:state-changed:focused")

    def _focused(self, event):
        if event.detail1 and event.source.getRoleName() == "menu item":
            # Its key follows a tab: "Выделить всё\tCtrl+A".
            self.heard.append(event.source.name.split("\t")[0])

    def after(self, press, count=1, timeout=10):
        """Presses keys, then waits for count more items to be announced; returns the items
        announced meanwhile."""
        start = len(self.heard)
        press()
        context = GLib.MainContext.default()

        def announced():
            while context.iteration(False):
                pass
            return len(self.heard) >= start + count

        wait_until(announced, timeout=timeout, what=f"{count} menu items announced")
        return self.heard[start:]


class ContextMenuByScreenReader(unittest.TestCase):
    def test_right_click_on_the_recommendations_opens_a_russian_menu(self):
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        with AccessibilityBus(), Session() as session, HeardMenuItems() as menu:
            desktop = session.desktop
            session.main_window()
            pid = session.program.pid

            def shown():
                window = main_window_on_the_bus(pid)
                return window and list(walk(window))

            button = wait_until(lambda: next((o for o in shown() or [] if o.name == "Рекомендации"
                                              and o.getRoleName() == "push button"), None),
                                what="the button on the bus")
            action = button.queryAction()
            action.doAction(next(i for i in range(action.nActions)
                                 if action.getName(i) == "Press"))
            box = wait_until(lambda: next((o for o in shown() or [] if o.name == "Рекомендации"
                                           and o.getRoleName() == "text"), None),
                             what="the recommendations on the bus")
            extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            inside = (extents.x + 40, extents.y + 8)

            # Nothing selected: "Копировать" is greyed out and the arrow keys pass over it.
            heard = menu.after(lambda: (desktop.click(*inside, button=3), desktop.key("Down")))
            self.assertEqual(heard[-1], "Выделить всё")
            desktop.key("Return")
            heard = menu.after(lambda: (desktop.click(*inside, button=3),
                                        desktop.key("Down", "Down")), count=2)
            self.assertEqual(heard[-2:], ["Копировать", "Выделить всё"])
            desktop.key("Up", "Return")
            copied = wait_until(desktop.clipboard, what="the recommendations copied")
            self.assertIn(copied.splitlines()[0], sample_texts())


if __name__ == "__main__":
    run_tests()
