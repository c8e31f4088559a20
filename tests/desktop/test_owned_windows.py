#!/usr/bin/python3
"""The editor and the About window belong to the main window: the window manager knows them as
its transients, they have no taskbar entry of their own and stay in front of it. A click on the
main window while the editor is open (the main window is disabled then) leaves the editor in front
and active; while the About window is open, the main window can be used and the About window stays
above it."""

import unittest

from desktop import wait_until
from symptra import Session, run_tests


class OwnedWindowsOnTheDesktop(unittest.TestCase):
    def assertOwnedBy(self, desktop, window, owner):
        self.assertEqual(desktop.transient_for(window), owner, "transient for the main window")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", desktop.window_states(window),
                      "no taskbar entry of its own")

    def assertAbove(self, desktop, window, other):
        order = desktop.stacking()
        self.assertLess(order.index(other), order.index(window), "in front of the main window")

    def click_main_window(self, session, window):
        # The band of the patient data above the page: outside the editor and the About window
        # at their places in the middle of the screen.
        main = session.desktop.geometry(window)
        session.desktop.click(main.x + 40, main.y + session.menu_bar_height(window) + 20)

    def test_editor_stays_in_front_of_the_disabled_main_window(self):
        with Session(1366, 768, admin=True) as session:
            desktop = session.desktop
            window = session.main_window()
            for opening in range(2):  # the window manager forgets a window's states when it hides
                editor, _ = session.open_editor(window)
                self.assertOwnedBy(desktop, editor, window)

                seen = desktop.active_windows_seen()
                self.click_main_window(session, window)
                # The window manager gives the focus to the clicked window; the disabled main
                # window hands it on to the editor. Each change is announced, but the value is
                # read when the announcement is taken, so on a busy machine both announcements
                # can read the editor: that there were announcements shows the click's effect.
                wait_until(lambda: len(seen()) > 1 and seen()[-1] == editor,
                           what="the editor to be active again after the click")
                self.assertAbove(desktop, editor, window)
                self.assertEqual(desktop.active_window(), editor)
                if opening == 0:
                    session.save_screenshot("editor-after-click-1366x768.png")

                session.exit_editor(editor, window)

    def test_about_window_stays_above_the_main_window_in_use(self):
        with Session(1366, 768) as session:
            desktop = session.desktop
            window = session.main_window()
            session.choose_menu(window, 0, 1)  # "Программа" > "О программе"
            about = session.program.window("О программе")
            desktop.wait_framed(about)
            wait_until(lambda: desktop.active_window() == about, what="the About window")
            self.assertOwnedBy(desktop, about, window)

            self.click_main_window(session, window)
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active")
            self.assertAbove(desktop, about, window)
            self.assertIn(about, session.program.windows(), "the About window is still shown")
            session.save_screenshot("about-after-click-1366x768.png")


if __name__ == "__main__":
    run_tests()
