#!/usr/bin/python3
"""The administrator edition's block editor from the menu: a question with two answers added by
mouse and keyboard, confirmed, saved and the editor left; both files, byte for byte in the
system's code page, and the main window show it. Two administrator editions in one folder, as two
stations on a clinic's share: each editor loads the questionnaire and adds a question; the
second "Применить" asks before replacing what the first saved, and "Нет" keeps that whole."""

import os
import unittest

from desktop import Program, wait_until
from symptra import (EDITOR_BUTTONS, EDITOR_CLIENT, EDITOR_QUESTION_MEMO, ENCODING, Session,
                     run_tests)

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


def with_question_added(list_file):
    """List.txt as the save writes it with NEW_QUESTION added at the end: the count one more, the
    new question's line and its answers joined by ";" after the others, every line ending in
    CR LF."""
    count, rest = list_file.split(b"\r\n", 1)
    added = NEW_QUESTION[0] + "\r\n" + ";".join(NEW_QUESTION[1:]) + "\r\n"
    return str(int(count) + 1).encode() + b"\r\n" + rest + added.encode(ENCODING)


def with_condition_added(texts_file):
    """textsFile.txt as the save writes it once every text has one condition more, "Не важно"
    (-1) for the new question: each code followed by a blank."""
    lines = texts_file.split(b"\r\n")
    return b"\r\n".join(line + b"-1 " if number >= 2 and number % 2 == 0 else line
                         for number, line in enumerate(lines))


class EditorOnTheDesktop(unittest.TestCase):
    def test_second_station_asks_before_replacing_the_first_stations_save(self):
        with Session(admin=True) as session:
            first = session.program
            first_window = session.main_window()
            first_editor, _ = session.open_editor(first_window)
            # The second station: another administrator edition in the same folder.
            second = Program(session.desktop, os.environ["SYMPTRA_ADMIN"], session.folder)
            try:
                session.program = second
                second_window = session.main_window()
                second_editor, _ = session.open_editor(second_window)
                old_list = parse_list(session.file("List.txt"))
                click = session.add_question(second_editor,
                                     ["Вопрос второго компьютера", "Да", "Нет"])
                click(EDITOR_BUTTONS["Применить"])
                wait_until(lambda: len(parse_list(session.file("List.txt"))) == len(old_list) + 1,
                           what="the second station's save")
            finally:
                # Its administrator has gone home.
                second.close()
                session.program = first
            saved = {name: session.file_bytes(name) for name in ("List.txt", "textsFile.txt")}
            entries = sorted(os.listdir(session.folder))

            click = session.add_question(first_editor, ["Вопрос первого компьютера", "Да", "Нет"])
            before = set(first.windows())
            click(EDITOR_BUTTONS["Применить"])
            question = session.new_window(before, "the question before replacing the save")
            wait_until(lambda: session.desktop.active_window() == question,
                       what="the question to be active")
            session.save_screenshot("editor-admin-changed-elsewhere.png")
            # "Нет" is the default button.
            session.desktop.key("Return")
            wait_until(lambda: question not in first.windows(), what="the question to close")
            for name, content in saved.items():
                self.assertEqual(session.file_bytes(name), content, name)
            self.assertEqual(sorted(os.listdir(session.folder)), entries)
            self.assertIn(first_editor, first.windows())

    def test_added_question_reaches_both_files_and_the_main_window(self):
        with Session(admin=True) as session:
            desktop = session.desktop
            window = session.main_window()
            old_list = parse_list(session.file("List.txt"))
            old_texts = parse_texts(session.file("textsFile.txt"))
            old_list_bytes = session.file_bytes("List.txt")
            old_texts_bytes = session.file_bytes("textsFile.txt")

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
            self.assertEqual(session.file_bytes("List.txt"), with_question_added(old_list_bytes))
            self.assertEqual(session.file_bytes("textsFile.txt"),
                             with_condition_added(old_texts_bytes))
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
