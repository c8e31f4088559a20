#!/usr/bin/python3
"""The main window on a screen of the size given on the command line (WIDTHxHEIGHT): the whole
window, title bar included, lies inside the screen's work area, and on screens narrower than
1792 pixels its outer width is the design's outer width scaled by the screen's width / 1792."""

import sys
import unittest

from symptra import MAIN_CLIENT, Session, run_tests

DESIGN_SCREEN_WIDTH = 1792
SCREEN = (1920, 1080)


def rnd(x):
    """Rounding to the nearest integer, a half to the even neighbour."""
    return round(x)


class ScreenOnTheDesktop(unittest.TestCase):
    def test_main_window_fits_the_screen(self):
        width, height = SCREEN
        with Session(width, height) as session:
            desktop = session.desktop
            window = session.main_window()
            geometry = desktop.geometry(window)
            left, top, outer_width, outer_height = geometry.outer
            area = desktop.work_area()
            print(f"{width}x{height}: {geometry}, work area {area}")
            self.assertGreaterEqual(left, area[0])
            self.assertGreaterEqual(top, area[1])
            self.assertLessEqual(left + outer_width, area[0] + area[2])
            self.assertLessEqual(top + outer_height, area[1] + area[3])

            frame_left, frame_right = geometry.frame[0], geometry.frame[1]
            design_outer_width = MAIN_CLIENT[0] + frame_left + frame_right
            if width < DESIGN_SCREEN_WIDTH:
                self.assertEqual(outer_width, rnd(design_outer_width * width /
                                                  DESIGN_SCREEN_WIDTH))
            else:
                self.assertEqual(outer_width, design_outer_width)
            session.save_screenshot(f"main-user-{width}x{height}.png")


if __name__ == "__main__":
    if len(sys.argv) > 1 and "x" in sys.argv[1]:
        SCREEN = tuple(int(n) for n in sys.argv.pop(1).split("x"))
    run_tests()
