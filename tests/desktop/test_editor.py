#!/usr/bin/python3
"""The administrator edition's block editor from the menu: a question with two answers added by
mouse and keyboard, confirmed, saved and the editor left; both files and the main window show
it."""

import os
import unittest

from desktop import wait_until
from symptra import EDITOR_BUTTONS, EDITOR_CLIENT, EDITOR_QUESTION_MEMO, Session, run_tests

NEW_QUESTION = ["Есть ли сыпь на коже?", "Да", "Нет"]


def parse_list(text):
    lines = text.split("\r\n")
    count = int(lines[0])
    return [(lines[1 + 2 * i], lines[2 + 2 * i]) for i in range(count)]


def parse_texts(text):
    lines = text.split("\r\n")
    count = int(lines[0])
    return [(lines[1 + 2 * i], [int(code) for code in lines[2 + 2 * i].split()])
            for i in range(count)]


class EditorOnTheDesktop(unittest.TestCase):
    def test_added_question_reaches_both_files_and_the_main_window(self):
        with Session(admin=True) as session:
            desktop = session.desktop
            window = session.main_window()
            old_list = parse_list(session.file("List.txt"))
            old_texts = parse_texts(session.file("textsFile.txt"))

            editor, geometry = session.open_editor(window)
            self.assertTrue(desktop.is_on_top(editor), "the editor is in front")
            band = geometry.height - EDITOR_CLIENT[1]

            def click(place):
                desktop.click(geometry.x + place[0], geometry.y + band + place[1])

            click(EDITOR_BUTTONS["Добавить"])
            click(EDITOR_QUESTION_MEMO)
            # One line typed after Enter, the other after Shift+Enter: both start a new line.
            for number, line in enumerate(NEW_QUESTION):
                if number:
                    desktop.key("Return" if number == 1 else "shift+Return")
                desktop.paste(line)
            session.save_screenshot("editor-admin-1920x1080.png")
            click(EDITOR_BUTTONS["Подтвердить изменения"])
            click(EDITOR_BUTTONS["Применить"])
            wait_until(lambda: len(parse_list(session.file("List.txt"))) == len(old_list) + 1,
                       what="List.txt to be saved")
            click(EDITOR_BUTTONS["Выход"])
            wait_until(lambda: editor not in session.program.windows(), what="the editor to "
                       "close")

            self.assertEqual(parse_list(session.file("List.txt")),
                             old_list + [(NEW_QUESTION[0], ";".join(NEW_QUESTION[1:]))])
            self.assertEqual(parse_texts(session.file("textsFile.txt")),
                             [(text, codes + [-1]) for text, codes in old_texts])
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active again")
            wait_until(lambda: len(session.lists(window)) == len(old_list) + 1,
                       what="the new question on the question page")

            # Opened again and closed with its close box.
            editor, _ = session.open_editor(window)
            session.close_box(editor)
            wait_until(lambda: editor not in session.program.windows(), what="the editor to "
                       "close")
            wait_until(lambda: desktop.active_window() == window, what="the main window to be "
                       "active after the close box")


if __name__ == "__main__":
    run_tests()
