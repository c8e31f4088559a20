#!/usr/bin/python3
"""The user edition under Wine at 96 and at 144 dots per inch (the prefix's LogPixels): at 144 the
main window's client area is the design's 850 x 970 times 1.5 below its menu bar, and its answer
lists, plates and the letters of its labels stand and measure 1.5 times what they do at 96, within
a pixel, and so do the rows of the question page and the bold title. The screen is large enough
for the whole window at 144: the program does not shrink it on screens 1792 pixels wide or
wider."""

import unittest

from desktop import dark
from symptra import MAIN_CLIENT, UNDER_WINE, Session, green, run_tests

SCREEN = (2880, 1800)
SCALE = 1.5


def ink_height(image, area):
    """The height of the dark letters within area (left, top, width, height)."""
    lines = image.ink_clusters(area, "y", 1000, dark)
    return lines[0][1] if lines else 0


def measure(dpi):
    """What the main window shows at this DPI, in pixels of its client area below the menu bar:
    its size, the answer lists, the plate of the first list, and the heights of the letters of
    the first question and of "Данные пациента"."""
    with Session(*SCREEN, dpi=dpi) as session:
        window = session.main_window()
        geometry = session.client(window)
        band = session.menu_bar_height(window)
        image = session.save_screenshot(f"main-user-{dpi}dpi.png")
        left, top = geometry.x, geometry.y + band
        lists = [(x - left, y - top, w, h) for x, y, w, h in session.lists(window, image)]
        first = lists[0]
        plate = image.runs_in_column(left + first[0] - 3, top + first[1] - 20,
                                     top + first[1] + first[3] + 20, green)
        question = (left + 20, top + first[1] - first[3], first[0] - 40, 3 * first[3])
        title = (left + 20, geometry.y + band, first[0] // 2, first[1] - first[3])
        return {
            "client": (geometry.width, geometry.height - band),
            "lists": lists,
            "plate": [(start - top, height) for start, height in plate],
            "question letters": ink_height(image, question),
            "title letters": ink_height(image, title),
        }


def within_a_pixel(test, at_96, at_144, what):
    for value, scaled in zip(at_96, at_144):
        test.assertLessEqual(abs(scaled - value * SCALE), 1, f"{what}: {at_96} at 144: {at_144}")


@unittest.skipUnless(UNDER_WINE, "the DPI of a Wine prefix")
class HighDpiUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.normal = measure(96)
        cls.high = measure(144)
        print(f"96 dpi: {cls.normal}\n144 dpi: {cls.high}")

    def test_window_and_controls_are_one_and_a_half_times_the_design(self):
        self.assertEqual(self.normal["client"], MAIN_CLIENT)
        self.assertEqual(self.high["client"], (MAIN_CLIENT[0] * SCALE, MAIN_CLIENT[1] * SCALE))
        self.assertEqual(len(self.high["lists"]), len(self.normal["lists"]))
        for at_96, at_144 in zip(self.normal["lists"], self.high["lists"]):
            within_a_pixel(self, (at_96[0],) + at_96[2:], (at_144[0],) + at_144[2:], "list")
        within_a_pixel(self, [h for _, h in self.normal["plate"]],
                       [h for _, h in self.high["plate"]], "plate")
        self.assertGreater(self.normal["question letters"], 0)
        within_a_pixel(self, [self.normal["question letters"]], [self.high["question letters"]],
                       "letters of a question")

    def test_rows_and_bold_captions_are_one_and_a_half_times_the_design(self):
        for at_96, at_144 in zip(self.normal["lists"], self.high["lists"]):
            within_a_pixel(self, at_96[1:2], at_144[1:2], "row")
        within_a_pixel(self, [top for top, _ in self.normal["plate"]],
                       [top for top, _ in self.high["plate"]], "plate")
        within_a_pixel(self, [self.normal["title letters"]], [self.high["title letters"]],
                       "letters of the title")


if __name__ == "__main__":
    run_tests()
