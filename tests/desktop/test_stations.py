#!/usr/bin/python3
"""The user edition open all day on the sample while another station saves the questionnaire
(SYMPTRA_STATION_SAVE, through the data layer as the editor saves both files): a question put at
the top, an answer put into it, the question taken away again. A page nobody is answering shows
the new questions within half a minute; a page with an answer picked keeps its questions until
"Рекомендации", which then asks for the answers again and shows no recommendation; the
recommendations shown are always those the files give for the answers on the screen. And a kiosk
(SYMPTRA_RESET_MINUTES, as its launcher hands the setting) forgets the last patient."""

import os
import subprocess
import time
import unittest

from desktop import wait_until
from symptra import (NOTES_PLACE, MAIN_PAGE_TOP, UNDER_WINE, Session, read_text, run_tests,
                     sample_questions)

# The message box's title: the executable's name up to its first dot, every letter after the
# first in lower case.
TITLE = "symptra"
ASKED_AGAIN = ("Вопросы изменились, пока вы отвечали. Пожалуйста, ответьте на вопросы ещё раз.")
# How long a window takes at most to follow a save: the design's half minute.
FOLLOW = 30.0


def station_save(folder, edit):
    """Another station's save of both files in folder."""
    tool = os.environ["SYMPTRA_STATION_SAVE"]
    command = ["wine", tool] if UNDER_WINE else [tool]
    # The folder as the working folder: a Windows program under Wine reads no Linux path.
    result = subprocess.run(command + [".", edit], cwd=folder, capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"station_save {edit} failed: {result.stderr.strip()}")


def counted_pairs(path):
    """The entries of List.txt or textsFile.txt: (first line, second line) each."""
    lines = read_text(path).splitlines()
    return [(lines[1 + 2 * i], lines[2 + 2 * i]) for i in range(int(lines[0]))]


def expected_notes(folder, chosen):
    """What the results box must show for these answer indexes: the texts whose conditions they
    meet, by the files as they are (an "И" code a must be answer a; of the "Или" codes -a-2 one
    at least must be met), each followed by an empty line."""
    shown = ""
    for text, codes in counted_pairs(os.path.join(folder, "textsFile.txt")):
        codes = [int(code) for code in codes.split()]
        ors = [chosen[j] == -code - 2 for j, code in enumerate(codes) if code <= -2]
        ands = all(chosen[j] == code for j, code in enumerate(codes) if code >= 0)
        if ands and (not ors or any(ors)):
            shown += text + "\n\n"
    return shown


class StationsOnTheDesktop(unittest.TestCase):
    def windows_besides(self, session, window):
        return [w for w in session.program.windows() if w != window]

    def recommendations_plate(self, session, window, lists):
        """The centre of "Рекомендации": the last plate of the plates' column."""
        plates = session.plates(window, lists[0][0] - 10)
        self.assertEqual(len(plates), len(lists) + 1, "every plate in sight")
        top, height = plates[-1]
        return lists[0][0] + lists[0][2] // 2, top + height // 2

    def asked_again(self, session, window):
        """The box that asks for the answers again, read where the system lets its text be
        copied (Windows), and closed with Enter."""
        desktop = session.desktop
        box = wait_until(lambda: next(iter(self.windows_besides(session, window)), None),
                         what="the message box")
        self.assertEqual(desktop.window_name(box), TITLE)
        wait_until(lambda: desktop.active_window() == box, what="the box to be active")
        session.save_screenshot("stations-asked-again.png")
        if UNDER_WINE:
            desktop.set_clipboard("")
            desktop.key("ctrl+c")
            copied = wait_until(desktop.clipboard, what="the box's text")
            self.assertIn(ASKED_AGAIN, copied)
        desktop.key("Return")
        wait_until(lambda: box not in session.program.windows(), what="the box to close")

    def test_another_stations_saves(self):
        questions = len(sample_questions())
        with Session() as session:
            desktop = session.desktop
            folder = session.folder
            window, lists = session.question_page()

            # Nobody is answering: the new question shows, with no box.
            station_save(folder, "question-at-top")
            lists = wait_until(lambda: len(session.lists(window)) == questions + 1 and
                               session.lists(window), timeout=FOLLOW, what="the new question")
            self.assertEqual(self.windows_besides(session, window), [])
            untouched = desktop.screenshot()
            defaults = [untouched.region(field) for field in lists]

            # A patient picks an answer: the page stays as it is through several looks.
            session.pick_answer(lists[1], 0)
            picked = desktop.screenshot().region(lists[1])
            station_save(folder, "answer-inserted")
            deadline = time.monotonic() + 12
            while time.monotonic() < deadline:
                image = desktop.screenshot()
                self.assertEqual(session.lists(window, image), lists, "the page stays")
                self.assertEqual(image.region(lists[1]), picked, "the answer stays")
                time.sleep(0.5)

            # "Рекомендации": asked again, on the page made anew with every answer its default.
            desktop.click(*self.recommendations_plate(session, window, lists))
            self.asked_again(session, window)
            again = wait_until(lambda: session.lists(window) == lists and desktop.screenshot(),
                               what="the question page again")
            self.assertEqual([again.region(field) for field in lists], defaults)

            # Answered and the question taken away meanwhile: asked again; then answered on the
            # page as it is, the recommendations are those the files give for those answers.
            session.pick_answer(lists[2], 0)
            station_save(folder, "question-removed")
            desktop.click(*self.recommendations_plate(session, window, lists))
            self.asked_again(session, window)
            lists = wait_until(lambda: len(session.lists(window)) == questions and
                               session.lists(window), what="the page of the new list")
            picks = {0: 0, 2: 0, 4: 0}
            for question, answer in picks.items():
                session.pick_answer(lists[question], answer)
            chosen = [picks.get(j, len(answers.split(";")) - 1) for j, (_, answers) in
                      enumerate(counted_pairs(os.path.join(folder, "List.txt")))]
            expected = expected_notes(folder, chosen)
            self.assertTrue(expected)
            desktop.click(*self.recommendations_plate(session, window, lists))
            wait_until(lambda: not session.lists(window), what="the results page")
            geometry = session.client(window)
            band = session.menu_bar_height(window)
            desktop.click(geometry.x + NOTES_PLACE[0] + 40,
                          geometry.y + band + MAIN_PAGE_TOP - 5 + NOTES_PLACE[1] + 8)
            desktop.key("ctrl+a", "ctrl+c")
            copied = wait_until(desktop.clipboard, what="the copied recommendations")
            self.assertEqual(copied, expected)
            self.assertEqual(self.windows_besides(session, window), [], "no box")
            session.save_screenshot("stations-results.png")

    def test_kiosk_forgets_the_last_patient(self):
        # Six seconds without input, where a clinic sets whole minutes.
        os.environ["SYMPTRA_RESET_MINUTES"] = "0.1"
        try:
            session = Session()
            with session:
                desktop = session.desktop
                window, lists = session.question_page()
                defaults = [desktop.screenshot().region(field) for field in lists]
                session.pick_answer(lists[0], 0)
                desktop.click(*self.recommendations_plate(session, window, lists))
                wait_until(lambda: not session.lists(window), what="the results page")
                # Left alone, the window returns to the question page, every answer its default.
                back = wait_until(lambda: session.lists(window) == lists and desktop.screenshot(),
                                  timeout=30, what="the fresh question page")
                self.assertEqual([back.region(field) for field in lists], defaults)
                self.assertEqual(self.windows_besides(session, window), [])
        finally:
            del os.environ["SYMPTRA_RESET_MINUTES"]


if __name__ == "__main__":
    run_tests()
