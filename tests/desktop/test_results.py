#!/usr/bin/python3
"""The user edition on the sample questionnaire: answers picked with the mouse in three lists,
"Рекомендации", the recommendations copied out of the results box, and back to the questions."""

import unittest

from desktop import wait_until
from symptra import NOTES_PLACE, MAIN_PAGE_TOP, Session, run_tests, sample_notes

# Picking the first answer of questions 1 (39 °C and more), 3 (cough with phlegm) and 5 (runny
# nose) and leaving the others at their last answers matches, by the sample's conditions, texts
# 5 (fever of 39 °C), 11 (phlegm), 13 (runny nose), 15 (drink more: "Или" on a runny nose) and
# 16 (no conditions), in file order.
PICKS = {0: 0, 2: 0, 4: 0}
MATCHING_TEXTS = [5, 11, 13, 15, 16]


class ResultsOnTheDesktop(unittest.TestCase):
    def test_picked_answers_give_their_recommendations_and_come_back(self):
        expected = sample_notes(MATCHING_TEXTS)
        with Session() as session:
            desktop = session.desktop
            window, lists = session.question_page()
            for question, answer in PICKS.items():
                session.pick_answer(lists[question], answer)
            chosen = session.desktop.screenshot()
            shown_answers = [chosen.region(field) for field in lists]

            # The closing plate is the last one in the plates' column, left of the lists, in the
            # plates' margin, which the letters of its caption leave free also where they are
            # drawn wider (under Wine).
            column = lists[0][0] - 10
            plates = session.plates(window, column)
            self.assertEqual(len(plates), 11)
            top, height = plates[-1]
            desktop.click(lists[0][0] + lists[0][2] // 2, top + height // 2)
            wait_until(lambda: not session.lists(window), what="the results page")

            geometry = session.client(window)
            band = session.menu_bar_height(window)
            notes = (geometry.x + NOTES_PLACE[0] + 40,
                     geometry.y + band + MAIN_PAGE_TOP - 5 + NOTES_PLACE[1] + 8)
            desktop.click(*notes)
            desktop.key("ctrl+a", "ctrl+c")
            copied = wait_until(desktop.clipboard, what="the copied recommendations")
            self.assertEqual(copied, expected)
            session.save_screenshot("results-user-1920x1080.png")

            plates = session.plates(window, column)
            self.assertEqual(len(plates), 1, "the back plate alone")
            top, height = plates[0]
            desktop.click(lists[0][0] + lists[0][2] // 2, top + height // 2)
            back = wait_until(lambda: len(session.lists(window)) == 10 and desktop.screenshot(),
                              what="the question page again")
            self.assertEqual([back.region(field) for field in lists], shown_answers,
                             "every list shows the answer picked before")


if __name__ == "__main__":
    run_tests()
