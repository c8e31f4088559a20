#!/usr/bin/python3
"""The user edition on the sample questionnaire by keyboard alone: every question reached with
Tab and answered with the arrow keys (on the closed list, or in the list opened with Alt+Down and
picked with Enter), "Рекомендации" pressed with Enter, the recommendations read from the box the
keyboard lands in, back with Esc to the answers as they were, and the About window opened from
the menu with F10 and closed with Esc. A ring marks the control that has the focus."""

import unittest

from desktop import wait_until
from symptra import Session, run_tests, sample_notes

# Question 1 (four answers, "39 °C и выше" first) is answered in the opened list, questions 3
# (three answers) and 5 (two answers) on the closed list; the first answer of each, the others
# left at their last answers, matches by the sample's conditions texts 5, 11, 13, 15 and 16.
KEYS = {
    0: ["alt+Down", "Up", "Up", "Up", "Return"],
    2: ["Up", "Up"],
    4: ["Up"],
}
MATCHING_TEXTS = [5, 11, 13, 15, 16]
RING = (0, 0, 0)


def inside(field):
    """The middle of a list's field, clear of any focus mark on its edge."""
    left, top, width, height = field
    return (left + 4, top + 3, width - 8, height - 6)


def ringed(image, field):
    """Whether the focus ring stands on the edge of the list around this field: pixels of the
    ring's colour just left of the field, at its middle height."""
    left, top, _, height = field
    return sum(image.pixel(x, top + height // 2) == RING for x in range(left - 6, left)) >= 2


class KeyboardOnlyOnTheDesktop(unittest.TestCase):
    def test_answers_results_back_and_about_by_keyboard_alone(self):
        expected = sample_notes(MATCHING_TEXTS)
        with Session() as session:
            desktop = session.desktop
            window, lists = session.question_page()
            self.assertFalse(any(ringed(desktop.screenshot(), field) for field in lists),
                             "no focus mark before a key is pressed")

            for number, field in enumerate(lists):
                desktop.key("Tab")
                wait_until(lambda: ringed(desktop.screenshot(), field),
                           what=f"the focus mark on list {number + 1}")
                if number in KEYS:
                    desktop.key(*KEYS[number])
                if number == 0:
                    session.save_screenshot("keyboard-first-answer-user-1920x1080.png")
            # The answers as they show now, and the ring still on the last list.
            answered = desktop.screenshot()
            self.assertTrue(ringed(answered, lists[-1]), "the focus stays on the last list")
            shown = [answered.region(inside(field)) for field in lists]

            desktop.key("Tab", "Return")
            wait_until(lambda: not session.lists(window), what="the results page")
            # The keyboard lands in the recommendations.
            desktop.key("ctrl+a", "ctrl+c")
            copied = wait_until(desktop.clipboard, what="the copied recommendations")
            self.assertEqual(copied, expected)
            desktop.key("ctrl+Home", "Down")
            session.save_screenshot("keyboard-results-user-1920x1080.png")

            desktop.key("Escape")
            back = wait_until(lambda: len(session.lists(window)) == 10 and desktop.screenshot(),
                              what="the question page again")
            self.assertEqual([back.region(inside(field)) for field in lists], shown,
                             "every list shows the answer picked before")
            wait_until(lambda: ringed(desktop.screenshot(), lists[0]),
                       what="the focus on the first question")

            # F10 opens "Программа"; Up reaches its last command, "О программе".
            before = set(session.program.windows())
            desktop.key("F10")
            session.new_window(before, "the menu to open")
            desktop.key("Up", "Return")
            about = session.program.window("О программе")
            wait_until(lambda: desktop.active_window() == about, what="the About window to be "
                       "active")
            session.save_screenshot("keyboard-about-user-1920x1080.png")
            desktop.key("Escape")
            wait_until(lambda: about not in session.program.windows(), what="the About window "
                       "to close")
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active again")
            # The page is built anew; the answers and the place of the focus stay.
            wait_until(lambda: ringed(desktop.screenshot(), lists[0]),
                       what="the focus back on the first question")
            again = desktop.screenshot()
            self.assertEqual([again.region(inside(field)) for field in lists], shown)
            self.assertIsNone(session.program.process.poll(), "the program runs on")


if __name__ == "__main__":
    run_tests()
