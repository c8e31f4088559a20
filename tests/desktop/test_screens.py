#!/usr/bin/python3
"""The main window of the user edition, or of the administrator edition with "admin", on a screen
of the size given on the command line (WIDTHxHEIGHT): the whole window, title bar included, lies
inside the screen's work area and is centred by its outer size; on screens narrower than 1792
pixels its outer width is the design's outer width scaled by the screen's width / 1792; and the
rows of one-line questions stand 18 + 50 pixels apart, as in the design's worked example."""

import os
import subprocess
import sys
import unittest

from symptra import UNDER_WINE, Session, run_tests

SCREEN = (1920, 1080)
ADMIN = False
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "icons")
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def png_pixels(path):
    """The pixels of a PNG file as ARGB numbers, row after row (ImageMagick's straight RGBA)."""
    raw = subprocess.run(["convert", path, "rgba:-"], check=True, capture_output=True).stdout
    return [raw[i + 3] << 24 | raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2]
            for i in range(0, len(raw), 4)]


def same_shown_pixel(given, want):
    """Whether two ARGB pixels show alike: the same opacity and, each colour weighed by it, at most
    one step apart (the program keeps its icon premultiplied, which rounds the colours of
    see-through pixels)."""
    alpha = given >> 24
    if alpha != want >> 24:
        return False
    return all(abs(((given >> shift) & 255) - ((want >> shift) & 255)) * alpha <= 255
               for shift in (0, 8, 16))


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
            # The window carries the program's icon in each size it is drawn in, each the
            # picture drawn for that size.
            if not UNDER_WINE:
                icons = {(width, height): pixels
                         for width, height, pixels in desktop.window_icons(window)}
                self.assertTrue({(size, size) for size in ICON_SIZES} <= set(icons), list(icons))
                for size in ICON_SIZES:
                    drawn = png_pixels(os.path.join(ICONS, f"symptra-{size}.png"))
                    self.assertEqual(len(icons[(size, size)]), len(drawn))
                    unlike = [at for at, (given, want) in enumerate(zip(icons[(size, size)], drawn))
                              if not same_shown_pixel(given, want)]
                    self.assertEqual(unlike, [], f"the {size}-pixel icon")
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
