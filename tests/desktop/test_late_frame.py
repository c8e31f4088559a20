#!/usr/bin/python3
"""The main window fits the screen and is centred by its real frame whenever the window manager
tells that frame, on a screen of the size given on the command line (WIDTHxHEIGHT): a window
manager that starts only after the program has shown its window, and one whose answer to the
program's question about the frame comes after the program has stopped waiting for it. On such
screens a window sized without the frame reaches below the work area."""

import os
import signal
import sys
import unittest

from desktop import wait_until
from symptra import MAIN_CLIENT, UNDER_WINE, Session, run_tests

SCREEN = (1366, 768)


@unittest.skipIf(UNDER_WINE, "under Wine the program is told a frame of Wine's own")
class LateFrame(unittest.TestCase):
    def test_window_manager_started_after_the_window_is_shown(self):
        with Session(*SCREEN, window_manager=False) as session:
            desktop = session.desktop
            window = session.program.window("Опросник")
            wait_until(lambda: session.lists(window), what="the question page")
            self.assertEqual(desktop.frame_extents(window), (0, 0, 0, 0))
            desktop.start_window_manager()
            geometry = session.wait_placed(window)
            print(f"{SCREEN}: {geometry}")

    def test_frame_told_after_the_program_stopped_waiting(self):
        session = Session(*SCREEN)
        # The window manager holds still while the program asks it for the frame: the question
        # and the showing of the window wait in its queue.
        session.before_start = lambda folder: os.kill(session.desktop.window_manager.pid,
                                                      signal.SIGSTOP)
        with session:
            desktop = session.desktop
            try:
                # The window, still unmapped, is scaled once the program has given up waiting.
                def sized():
                    windows = desktop.windows_of(session.program.pid, visible=False)
                    sizes = [desktop.minimum_size(w) for w in windows]
                    return any(size and size[0] < MAIN_CLIENT[0] for size in sizes)

                wait_until(sized, 30, "the program to size its window without a frame")
            finally:
                os.kill(desktop.window_manager.pid, signal.SIGCONT)
            # Openbox may hold what came while it stood still already read, and looks at it only
            # when something new arrives: a change of a root window property wakes it, once it
            # runs again.
            def managed():
                desktop.x("xprop", "-root", "-f", "SYMPTRA_TEST_WAKE", "8s", "-set",
                          "SYMPTRA_TEST_WAKE", "1")
                return session.program.windows()

            wait_until(managed, 30, "openbox to manage the window", interval=0.2)
            window = session.main_window()
            geometry = session.wait_placed(window)
            print(f"{SCREEN}: {geometry}")


if __name__ == "__main__":
    if len(sys.argv) > 1 and "x" in sys.argv[1]:
        SCREEN = tuple(int(n) for n in sys.argv.pop(1).split("x"))
    run_tests()
