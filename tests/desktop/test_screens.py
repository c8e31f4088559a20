#!/usr/bin/python3
"""The main window of the user edition, or of the administrator edition with "admin", on a screen
of the size given on the command line (WIDTHxHEIGHT): the whole window, title bar included, lies
inside the screen's work area and is centred by its outer size; on screens narrower than 1792
pixels its outer width is the design's outer width scaled by the screen's width / 1792; and the
rows of one-line questions stand 18 + 50 pixels apart, as in the design's worked example."""

import sys
import unittest

from symptra import UNDER_WINE, Session, run_tests

SCREEN = (1920, 1080)
ADMIN = False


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


class ScreenOnTheDesktop(unittest.TestCase):
    def test_main_window_fits_the_screen(self):
        width, height = SCREEN
        with Session(width, height, admin=ADMIN) as session:
            desktop = session.desktop
            window = session.main_window()
            # Inside the work area, centred by its outer size, its outer width scaled on narrow
            # screens; the window manager may tell the frame late, and the window then moves.
            geometry = session.wait_placed(window)
            print(f"{width}x{height}: {geometry}, work area {desktop.work_area()}")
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
