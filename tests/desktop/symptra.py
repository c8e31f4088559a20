"""Our program on the desktop of desktop.py: a working folder seeded from the samples, either
edition started in it, and the places of its controls, found the way a user finds them (by their
look on the screen) or taken from the window descriptions.

The executables and the samples come from the environment that CTest sets: SYMPTRA_USER,
SYMPTRA_ADMIN and SYMPTRA_SAMPLES; SYMPTRA_SHOTS names a folder for screenshots worth keeping.
Windows executables (.exe) run under Wine, in a prefix of the session's own, and read and write
the data files in the prefix's ANSI code page, in which the samples are then given.
"""

import os
import shutil
import sys
import unittest

from desktop import WINE_CODE_PAGE, Desktop, Program, WinePrefix, dark, wait_until

WINDOW_COLOUR = (249, 247, 237)  # the main window's and the editor's background
LIST_COLOUR = (114, 166, 55)  # the answer lists of the question page
LIST_ITEM_HEIGHT = 16
SAMPLE_FILES = ("List.txt", "textsFile.txt", "about.txt", "button.png")
UNDER_WINE = os.environ.get("SYMPTRA_USER", "").lower().endswith(".exe")
# The code page of the data files: the system's ANSI code page, UTF-8 on Linux.
ENCODING = WINE_CODE_PAGE if UNDER_WINE else "utf-8"

# The window descriptions, in design pixels.
MAIN_CLIENT = (850, 970)
# Screens narrower than this scale the main window by their width / this.
DESIGN_SCREEN_WIDTH = 1792
# Wine tells a program the frame of a Windows title bar, not the window manager's frame, which is
# 8 pixels taller here: the program centres by the frame it is told, up to half that off.
CENTRING_SLACK = 4 if UNDER_WINE else 0
MAIN_PAGE_TOP = 37
NOTES_PLACE = (28, 16)  # in ScrollBox2, which stands at (0, -5) on its page
EDITOR_CLIENT = (678, 412)
EDITOR_BUTTONS = {  # centres of the editor's buttons, in its client area
    "Добавить": (506 + 37, 8 + 12),
    "Подтвердить изменения": (506 + 78, 323 + 12),
    "Применить": (426 + 37, 371 + 12),
    "Выход": (588 + 37, 371 + 12),
}
EDITOR_QUESTION_MEMO = (3 + 300, 49 + 130)


def green(pixel):
    """Pixels of the plates: green well above red and blue."""
    red, green_, blue = pixel
    return green_ > red + 25 and green_ > blue + 25


def read_text(path):
    with open(path, encoding=ENCODING, newline="") as file:
        return file.read()


def sample_entries(name):
    """The first line of every entry of a sample file of counted pairs of lines (List.txt,
    textsFile.txt), in file order."""
    with open(os.path.join(os.environ["SYMPTRA_SAMPLES"], name), encoding=ENCODING) as file:
        lines = file.read().splitlines()
    return [lines[1 + 2 * i] for i in range(int(lines[0]))]


def sample_questions():
    return sample_entries("List.txt")


def sample_texts():
    return sample_entries("textsFile.txt")


def sample_notes(numbers):
    """What the results box shows for these sample texts (numbered from 1): each text followed by
    an empty line."""
    texts = sample_texts()
    return "".join(texts[number - 1] + "\n\n" for number in numbers)


def placement_faults(geometry, area, screen):
    """What is wrong with the place of the main window of this geometry on a screen (width,
    height) whose work area is area (left, top, width, height); nothing when it is framed,
    inside the work area, centred on the screen by its outer size and as wide as the design with
    the frame around it, scaled by the screen's width / 1792 on narrower screens."""
    if not any(geometry.frame):
        return [f"not framed yet: {geometry}"]
    width, height = screen
    left, top, outer_width, outer_height = geometry.outer
    faults = []
    if not (left >= area[0] and top >= area[1] and left + outer_width <= area[0] + area[2] and
            top + outer_height <= area[1] + area[3]):
        faults.append(f"{geometry} reaches out of the work area {area}")
    if left != max(0, width // 2 - outer_width // 2) or \
            abs(top - max(0, height // 2 - outer_height // 2)) > CENTRING_SLACK:
        faults.append(f"{geometry} is not centred on {width}x{height}")
    design_width = MAIN_CLIENT[0] + geometry.frame[0] + geometry.frame[1]
    if width < DESIGN_SCREEN_WIDTH:
        design_width = round(design_width * width / DESIGN_SCREEN_WIDTH)
    if outer_width != design_width:
        faults.append(f"{geometry}: outer width {outer_width}, not {design_width}")
    return faults


class Session:
    """A desktop of the given size with one edition of the program started on it in a working
    folder seeded from the samples; under Wine at the given dots per inch. before_start(folder)
    runs once the folder is seeded, before the program starts. Without window_manager the
    program starts on a bare display (see Desktop)."""

    def __init__(self, width=1920, height=1080, admin=False, dpi=96, before_start=None,
                 window_manager=True):
        self.desktop = Desktop(width, height, window_manager=window_manager)
        self.admin = admin
        self.dpi = dpi
        self.before_start = before_start
        self.wine = None
        self.program = None

    def __enter__(self):
        self.desktop.__enter__()
        try:
            if UNDER_WINE:
                self.wine = WinePrefix(self.desktop, self.dpi).__enter__()
            self.folder = os.path.join(self.desktop.folder, "work")
            os.makedirs(self.folder)
            samples = os.environ["SYMPTRA_SAMPLES"]
            for name in SAMPLE_FILES:
                shutil.copy(os.path.join(samples, name), self.folder)
            if self.before_start:
                self.before_start(self.folder)
            executable = os.environ["SYMPTRA_ADMIN" if self.admin else "SYMPTRA_USER"]
            self.program = Program(self.desktop, executable, self.folder)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.program:
            self.program.close()
        if self.wine:
            self.wine.close()
        self.desktop.close()

    def file(self, name):
        return read_text(os.path.join(self.folder, name))

    def file_bytes(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def save_screenshot(self, name):
        folder = os.environ.get("SYMPTRA_SHOTS")
        if not folder:
            return self.desktop.screenshot()
        os.makedirs(folder, exist_ok=True)
        return self.desktop.screenshot(os.path.join(folder, name))

    # Windows

    def main_window(self):
        """The main window once it is framed, active and shows its question page."""
        window = self.program.window("Опросник")
        self.desktop.wait_framed(window)
        wait_until(lambda: self.desktop.active_window() == window, what="the main window to be "
                   "active")
        wait_until(lambda: self.lists(window), what="the question page")
        return window

    def wait_placed(self, window, timeout=20.0):
        """Waits until the main window, framed, lies inside the work area, centred on the desktop
        by its outer size, with the design's outer width (scaled on screens narrower than 1792
        pixels), and returns its geometry. The window manager may tell the frame late, and the
        window is then placed again."""
        desktop = self.desktop
        faults = []

        def placed():
            geometry = desktop.geometry(window)
            faults[:] = placement_faults(geometry, desktop.work_area(),
                                         (desktop.width, desktop.height))
            return geometry if not faults else None

        try:
            return wait_until(placed, timeout, "the main window to fit and be centred")
        except AssertionError as error:
            raise AssertionError(f"{error}: {'; '.join(faults)}") from None

    def question_page(self):
        """The main window once it shows its question page, and that page's answer lists, found
        to be one for each question of the sample."""
        window = self.main_window()
        lists = self.lists(window)
        questions = len(sample_questions())
        if len(lists) != questions:
            raise AssertionError(f"{len(lists)} answer lists for {questions} questions")
        return window, lists

    def open_editor(self, window):
        """Opens the editor from the main window's menu ("Администратор" > "Редактирование
        блоков") and waits until it is framed and active; gives the editor and its geometry."""
        self.choose_menu(window, 0, 0)
        editor = self.program.window("Администратор")
        geometry = self.desktop.wait_framed(editor)
        wait_until(lambda: self.desktop.active_window() == editor, what="the editor to be active")
        return editor, geometry

    def add_question(self, editor, lines):
        """Adds a question with its answers (lines: the question, then one answer a line) in the
        editor by mouse and clipboard, and confirms it; gives the click into the editor's client
        area at a place of the window description, for the buttons after."""
        desktop = self.desktop
        geometry = desktop.wait_framed(editor)
        band = geometry.height - EDITOR_CLIENT[1]

        def click(place):
            desktop.click(geometry.x + place[0], geometry.y + band + place[1])

        click(EDITOR_BUTTONS["Добавить"])
        wait_until(lambda: desktop.active_window() == editor, what="the editor to be active")
        click(EDITOR_QUESTION_MEMO)
        for number, line in enumerate(lines):
            if number:
                desktop.key("shift+Return")
            desktop.paste(line)
        click(EDITOR_BUTTONS["Подтвердить изменения"])
        return click

    def client(self, window):
        return self.desktop.geometry(window)

    def menu_bar_height(self, window, image=None):
        """The height of the band above the window's own background."""
        geometry = self.client(window)
        image = image or self.desktop.screenshot()
        x = geometry.x + 3
        for y in range(geometry.y, geometry.y + geometry.height):
            if image.pixel(x, y) == WINDOW_COLOUR:
                return y - geometry.y
        raise AssertionError("no window background under the menu bar")

    def menu_titles(self, window):
        """Centres of the menu bar's titles, left to right, in screen coordinates."""
        image = self.desktop.screenshot()
        geometry = self.client(window)
        band = self.menu_bar_height(window, image)
        words = image.ink_clusters((geometry.x, geometry.y + 2, geometry.width, band - 4), "x",
                                   12, dark)
        return [(left + width // 2, geometry.y + band // 2) for left, width in words]

    def new_window(self, before, what):
        return wait_until(lambda: next(iter(set(self.program.windows()) - before), None),
                          what=what)

    def choose_menu(self, window, title, item):
        """Clicks the title-th menu of the menu bar and then its item-th command."""
        titles = self.menu_titles(window)
        before = set(self.program.windows())
        self.desktop.click(*titles[title])
        popup = self.new_window(before, "the menu to open")
        geometry = self.desktop.geometry(popup)

        def items():
            image = self.desktop.window_image(popup)
            return image.ink_clusters((2, 2, image.width - 4, image.height - 4), "y", 3, dark)

        rows = wait_until(lambda: len(items()) > item and items(), what="the menu's commands")
        top, height = rows[item]
        self.desktop.click(geometry.x + geometry.width // 3, geometry.y + top + height // 2)
        wait_until(lambda: popup not in self.program.windows(), what="the menu to close")

    def close_box(self, window):
        """Clicks the close box at the right end of the window's title bar."""
        geometry = self.desktop.wait_framed(window)
        left, top, width, _ = geometry.outer
        self.desktop.click(left + width - 1 - geometry.frame[1] - 8, top + geometry.frame[2] // 2)

    def exit_editor(self, editor, window):
        """Clicks the editor's "Выход" and waits until the editor is gone and the main window is
        active again."""
        geometry = self.desktop.wait_framed(editor)
        band = geometry.height - EDITOR_CLIENT[1]
        place = EDITOR_BUTTONS["Выход"]
        self.desktop.click(geometry.x + place[0], geometry.y + band + place[1])
        wait_until(lambda: editor not in self.program.windows(), what="the editor to close")
        wait_until(lambda: self.desktop.active_window() == window, what="the main window to be "
                   "active again")

    # The question page

    def lists(self, window, image=None):
        """The answer lists of the question page: the rectangles of their coloured fields."""
        geometry = self.client(window)
        image = image or self.desktop.screenshot()
        return image.find_rectangles(LIST_COLOUR, (geometry.x, geometry.y, geometry.width,
                                                   geometry.height), minimum=(40, 8))

    def pick_answer(self, field, index):
        """Opens a list with the mouse and clicks its index-th answer."""
        before = set(self.program.windows())
        self.desktop.click(field[0] + field[2] // 2, field[1] + field[3] // 2)
        popup = self.new_window(before, "the list to open")
        geometry = self.desktop.geometry(popup)
        self.desktop.click(geometry.x + geometry.width // 3,
                           geometry.y + 1 + index * LIST_ITEM_HEIGHT + LIST_ITEM_HEIGHT // 2)
        wait_until(lambda: popup not in self.program.windows(), what="the list to close")

    def plates(self, window, column):
        """The plates standing in a column of the page, as (top, height), top to bottom."""
        geometry = self.client(window)
        image = self.desktop.screenshot()
        runs = image.runs_in_column(column, geometry.y, geometry.y + geometry.height, green)
        return [run for run in runs if run[1] >= 20]


def run_tests():
    """Runs the test cases of the calling script; exits with 77 (skipped) when a tool of the
    desktop is missing."""
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xclip", "xprop", "xwininfo",
                                 "xwd") if not shutil.which(tool)]
    if missing:
        print("desktop tools missing: " + ", ".join(missing) + "; skipped")
        sys.exit(77)
    unittest.main(verbosity=2)
