#!/usr/bin/python3
"""The About window from the menu: it opens in front of the main window and closes again; going
back from it to the main window, also by way of another program, builds the question page
again."""

import os
import unittest

from desktop import wait_until
from symptra import ENCODING, UNDER_WINE, Session, run_tests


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
            # It carries the program's icon too, which the main window's first painting leaves
            # for the other windows.
            if not UNDER_WINE:
                self.assertEqual([(width, height) for width, height, _ in
                                  desktop.window_icons(about)],
                                 [(size, size) for size in (16, 32, 48, 64, 128, 256)])
            session.save_screenshot("about-user-1920x1080.png")

            session.close_box(about)
            wait_until(lambda: about not in session.program.windows(), what="the About window "
                       "to close")
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active again")
            self.assertIsNone(session.program.process.poll(), "the program runs on")

    def test_main_window_rebuilds_when_coming_back_through_another_program(self):
        with Session() as session:
            desktop = session.desktop
            window = session.main_window()
            self.assertEqual(len(session.lists(window)), 10)
            session.choose_menu(window, 0, 1)  # "Программа" > "О программе"
            about = session.program.window("О программе")
            wait_until(lambda: desktop.active_window() == about, what="the About window")
            # The About window stays above the main window: moved aside to the left edge, it
            # leaves the answer lists in sight.
            desktop.x("xdotool", "windowmove", str(about), "0", "200")
            wait_until(lambda: desktop.geometry(about).x == 0, what="the About window "
                       "to move aside")

            desktop.start(["xmessage", "-geometry", "300x80+10+10", "another program"])
            message = desktop.find_window_of_class("Xmessage")
            desktop.wait_framed(message)
            geometry = desktop.geometry(message)
            desktop.click(geometry.x + 20, geometry.y + 10)
            wait_until(lambda: desktop.active_window() == message, what="the other program to "
                       "have the focus")

            # A question more in the file shows whether the page is built again.
            with open(os.path.join(session.folder, "List.txt"), "r+b") as questions:
                text = questions.read().decode(ENCODING).split("\r\n", 1)[1]
                questions.seek(0)
                questions.write(("11\r\n" + text + "Есть ли сыпь?\r\nДа;Нет\r\n").encode(ENCODING))
            main = desktop.geometry(window)
            desktop.click(main.x + 400, main.y + session.menu_bar_height(window) + 20)
            wait_until(lambda: desktop.active_window() == window, what="the main window")
            wait_until(lambda: len(session.lists(window)) == 11, what="the question page built "
                       "again")


if __name__ == "__main__":
    run_tests()
