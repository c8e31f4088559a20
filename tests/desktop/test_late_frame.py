#!/usr/bin/python3
"""The main window fits the screen and is centred by its real frame whenever the window manager
tells that frame, on a screen of the size given on the command line (WIDTHxHEIGHT): a window
manager that starts only after the program has shown its window, and frames told after the
program has stopped waiting for the answer, twice and different. On such screens a window sized
without its frame reaches below the work area."""

import sys
import unittest

from desktop import wait_until
from symptra import UNDER_WINE, Session, run_tests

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

    def test_frames_told_after_the_program_stopped_waiting(self):
        session = Session(*SCREEN, window_manager=False)
        # The display says it has a window manager that answers questions about frames; none
        # answers, so the program waits its while and sizes its window without a frame. The
        # test then tells frames the way a window manager does: first an estimate, then the
        # frame it gives.
        session.before_start = lambda folder: session.desktop.x(
            "xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
            "_NET_REQUEST_FRAME_EXTENTS")
        with session:
            desktop = session.desktop
            window = session.program.window("Опросник")
            wait_until(lambda: session.lists(window), what="the question page")
            for frame in ((1, 1, 14, 1), (1, 1, 20, 1)):
                desktop.x("xprop", "-id", str(window), "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                          "_NET_FRAME_EXTENTS", ", ".join(str(n) for n in frame))
                wait_until(lambda: desktop.frame_extents(window) == frame,
                           what=f"the frame {frame} to be told")
                geometry = session.wait_placed(window)
                print(f"{SCREEN}: {geometry}")


if __name__ == "__main__":
    if len(sys.argv) > 1 and "x" in sys.argv[1]:
        SCREEN = tuple(int(n) for n in sys.argv.pop(1).split("x"))
    run_tests()
