#!/usr/bin/python3
"""The main window of the user edition, or of the administrator edition with "admin", on a screen
of the size given on the command line (WIDTHxHEIGHT): the whole window, title bar included, lies
inside the screen's work area and is centred by its outer size; on screens narrower than 1792
pixels its outer width is the design's outer width scaled by the screen's width / 1792; and the
rows of one-line questions stand 18 + 50 pixels apart, as in the design's worked example."""

import sys
import unittest

from symptra import MAIN_CLIENT, UNDER_WINE, Session, run_tests

DESIGN_SCREEN_WIDTH = 1792
SCREEN = (1920, 1080)
ADMIN = False
# Wine tells a program the frame of a Windows title bar, not the window manager's frame, which is
# 8 pixels taller here: the program centres by the frame it is told, up to half that off.
CENTRING_SLACK = 4 if UNDER_WINE else 0


def icon_sizes(desktop, window):
    """The sizes of the icons a window gives the window manager (_NET_WM_ICON: width, height and
    that many pixels, for each icon in turn)."""
    out = desktop.x("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON", check=False)
    if "=" not in out:
        return []
    numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
    sizes = []
    at = 0
    while at + 2 <= len(numbers):
        width, height = numbers[at], numbers[at + 1]
        sizes.append((width, height))
        at += 2 + width * height
    return sizes


def rnd(x):
    """Rounding to the nearest integer, a half to the even neighbour."""
    return round(x)


class ScreenOnTheDesktop(unittest.TestCase):
    def test_main_window_fits_the_screen(self):
        width, height = SCREEN
        with Session(width, height, admin=ADMIN) as session:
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

            # Centred on the desktop at its first showing, by its outer size.
            self.assertEqual(left, max(0, width // 2 - outer_width // 2))
            self.assertLessEqual(abs(top - max(0, height // 2 - outer_height // 2)),
                                 CENTRING_SLACK)

            frame_left, frame_right = geometry.frame[0], geometry.frame[1]
            design_outer_width = MAIN_CLIENT[0] + frame_left + frame_right
            if width < DESIGN_SCREEN_WIDTH:
                self.assertEqual(outer_width, rnd(design_outer_width * width /
                                                  DESIGN_SCREEN_WIDTH))
            else:
                self.assertEqual(outer_width, design_outer_width)
            # The window carries the program's icon in each size it is drawn in.
            if not UNDER_WINE:
                self.assertTrue({(size, size) for size in (16, 32, 48, 64, 128, 256)} <=
                                set(icon_sizes(desktop, window)), icon_sizes(desktop, window))
            # The sample's first questions take one line each; the page is built at factor 1
            # after the activation that follows the first showing.
            lists = session.lists(window)
            self.assertEqual(lists[1][1] - lists[0][1], 18 + 50)
            session.save_screenshot(f"main-{'admin' if ADMIN else 'user'}-{width}x{height}.png")


if __name__ == "__main__":
    if len(sys.argv) > 1 and "x" in sys.argv[1]:
        SCREEN = tuple(int(n) for n in sys.argv.pop(1).split("x"))
    if len(sys.argv) > 1 and sys.argv[1] == "admin":
        ADMIN = bool(sys.argv.pop(1))
    run_tests()
