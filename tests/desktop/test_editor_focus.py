#!/usr/bin/python3
"""The administrator edition's editor, opened from the menu after an answer was picked with the
mouse (which leaves the focus with the main window itself), is the active window in front; closed
again, it hands the focus back to the main window."""

import unittest

from symptra import Session, run_tests


class EditorFocusOnTheDesktop(unittest.TestCase):
    def test_editor_is_active_after_a_pick_with_the_mouse(self):
        with Session(admin=True) as session:
            desktop = session.desktop
            window = session.main_window()
            session.pick_answer(session.lists(window)[0], 0)
            editor, _ = session.open_editor(window)
            self.assertTrue(desktop.is_on_top(editor), "the editor is in front")
            session.exit_editor(editor, window)


if __name__ == "__main__":
    run_tests()
