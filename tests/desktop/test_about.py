#!/usr/bin/python3
"""The About window from the menu: it opens in front of the main window and closes again."""

import unittest

from desktop import wait_until
from symptra import Session, run_tests


class AboutOnTheDesktop(unittest.TestCase):
    def test_about_window_opens_in_front_and_closes(self):
        with Session() as session:
            desktop = session.desktop
            window = session.main_window()
            session.choose_menu(window, 0, 1)  # "Программа" > "О программе"
            about = session.program.window("О программе")
            wait_until(lambda: desktop.active_window() == about, what="the About window to be "
                       "active")
            self.assertTrue(desktop.is_on_top(about))
            session.save_screenshot("about-user-1920x1080.png")

            # The close box at the right end of the title bar.
            geometry = desktop.wait_framed(about)
            left, top, width, _ = geometry.outer
            desktop.click(left + width - 1 - geometry.frame[1] - 8, top + geometry.frame[2] // 2)
            wait_until(lambda: about not in session.program.windows(), what="the About window "
                       "to close")
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active again")
            self.assertIsNone(session.program.process.poll(), "the program runs on")


if __name__ == "__main__":
    run_tests()
