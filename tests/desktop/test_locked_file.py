#!/usr/bin/python3
"""The Windows user edition under Wine, started while another Windows program holds List.txt
open and shares it with nobody: the standard error box says "I/O error 32." (the system's sharing
violation) under the program's title, read as a Windows user copies a message box (Ctrl+C), the
main window shows all the same, without questions, and once the file is let go the next
activation of the main window reads it.

The other program is SYMPTRA_FILE_HOLDER, which opens the file with no sharing and holds it until
its input ends. (On Linux the same refusal is tested offscreen: a message box there has no text
to copy.)"""

import os
import select
import subprocess
import unittest

from desktop import wait_until
from symptra import UNDER_WINE, Session, run_tests

# The box's title: the executable's name up to its first dot, every letter after the first in
# lower case (symptra.exe).
TITLE = "symptra"
MESSAGE = "I/O error 32."


class Holder:
    """Another Windows program holding List.txt in the working folder, from before_start() to
    release()."""

    def __init__(self, session):
        self.session = session
        self.process = None

    def __call__(self, folder):
        self.process = self.session.desktop.start(
            ["wine", os.environ["SYMPTRA_FILE_HOLDER"], "--scenario", "open-shared",
             "List.txt", "read", ""],
            cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 60)
        said = self.process.stdout.readline().strip() if ready else "nothing"
        if said != "holding":
            raise AssertionError(f"the other program does not hold List.txt: {said}")

    def release(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


@unittest.skipUnless(UNDER_WINE, "a Windows program holding the file")
class LockedFileUnderWine(unittest.TestCase):
    def test_error_box_for_a_file_held_by_another_process(self):
        session = Session()
        holder = Holder(session)
        session.before_start = holder
        with session:
            desktop = session.desktop
            # The question page is built as the main window is shown and again as it is
            # activated just after: each build reads List.txt, and each reading fails.
            for number in range(2):
                box = session.program.window(TITLE)
                wait_until(lambda: desktop.active_window() == box, what="the error box")
                desktop.set_clipboard("")
                desktop.key("ctrl+c")
                copied = wait_until(desktop.clipboard, what="the box's text")
                lines = [line.strip() for line in copied.splitlines()
                         if line.strip() and not line.startswith("---")]
                self.assertEqual(lines[:2], [TITLE, MESSAGE], copied)
                if number == 0:
                    session.save_screenshot("error-32-user.png")
                desktop.key("Return")
                wait_until(lambda: box not in session.program.windows(), what="the box to close")

            window = session.program.window("Опросник")
            desktop.wait_framed(window)
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active")
            self.assertEqual(session.lists(window), [], "no questions while the file is held")
            self.assertIsNone(session.program.process.poll(), "the program runs on")

            # Let go, the file is read when the main window is activated again, coming back
            # from the About window.
            holder.release()
            session.choose_menu(window, 0, 1)  # "Программа" > "О программе"
            about = session.program.window("О программе")
            wait_until(lambda: desktop.active_window() == about, what="the About window")
            session.close_box(about)
            wait_until(lambda: len(session.lists(window)) == 10, what="the question page")


if __name__ == "__main__":
    run_tests()
