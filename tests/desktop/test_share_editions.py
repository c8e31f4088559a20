#!/usr/bin/python3
"""Both editions on a clinic's share (run by tests/share/smbshare.py: a Samba share on 127.0.0.1,
seen by two stations through GVFS): each started by its launcher, whose settings name a folder on
the share as the station sees it. On station 1 the administrator edition fills the empty folder
with the sample, shows the questions and the results page, and the editor adds a question and
saves it with "Применить"; on station 2 the user edition then asks the new question too."""

import os
import shutil
import tempfile
import unittest

from desktop import Program, wait_until
from symptra import EDITOR_BUTTONS, Session, run_tests, sample_questions

NEW_QUESTION = ["Есть ли сыпь на коже?", "Да", "Нет"]
LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app",
                        "launcher.sh.in")


def installation(folder):
    """An installation as the package lays it out, its launchers those of the package and its
    programs the build's, with its settings naming folder; gives its prefix."""
    prefix = tempfile.mkdtemp(prefix="symptra-share-install-")
    for sub in ("bin", "share/symptra/samples", "etc/symptra"):
        os.makedirs(os.path.join(prefix, sub))
    with open(LAUNCHER, encoding="utf-8") as file:
        template = file.read()
    for program, executable in (("symptra", "SYMPTRA_USER"), ("symptra-admin", "SYMPTRA_ADMIN")):
        launcher = os.path.join(prefix, "bin", f"{program}-launcher")
        with open(launcher, "w", encoding="utf-8") as file:
            file.write(template.replace("@SYMPTRA_PROGRAM@", program)
                       .replace("@SYMPTRA_SAMPLES_FROM_BIN@", "../share/symptra/samples"))
        os.chmod(launcher, 0o755)
        os.symlink(os.environ[executable], os.path.join(prefix, "bin", program))
    samples = os.environ["SYMPTRA_SAMPLES"]
    for name in os.listdir(samples):
        shutil.copy(os.path.join(samples, name), os.path.join(prefix, "share/symptra/samples"))
    with open(os.path.join(prefix, "etc/symptra/symptra.conf"), "w", encoding="utf-8") as file:
        file.write(f"folder={folder}\n")
    return prefix


class LauncherSession(Session):
    """One edition started by the launcher of an installation whose settings name the folder."""

    def __init__(self, prefix, folder, admin):
        super().__init__(admin=admin)
        self.prefix = prefix
        self.share_folder = folder

    def __enter__(self):
        self.desktop.__enter__()
        try:
            self.folder = self.share_folder
            launcher = "symptra-admin-launcher" if self.admin else "symptra-launcher"
            self.program = Program(self.desktop, os.path.join(self.prefix, "bin", launcher),
                                   self.prefix)
        except BaseException:
            self.__exit__()
            raise
        return self


class EditionsOnAShare(unittest.TestCase):
    def test_question_saved_on_one_station_is_asked_on_the_other(self):
        station_1 = os.path.join(os.environ["SYMPTRA_STATION_1"], "symptra")
        station_2 = os.path.join(os.environ["SYMPTRA_STATION_2"], "symptra")
        on_server = os.path.join(os.environ["SYMPTRA_SHARE_FOLDER"], "symptra")
        os.mkdir(station_1)
        questions = len(sample_questions())
        prefixes = []
        try:
            prefixes.append(installation(station_1))
            with LauncherSession(prefixes[-1], station_1, admin=True) as session:
                desktop = session.desktop
                window = session.main_window()
                lists = session.lists(window)
                self.assertEqual(len(lists), questions)
                self.assertTrue(os.path.exists(os.path.join(on_server, "List.txt")))

                # The results page and back, by the plates' column left of the lists.
                column = lists[0][0] - 10
                top, height = session.plates(window, column)[-1]
                desktop.click(lists[0][0] + lists[0][2] // 2, top + height // 2)
                wait_until(lambda: not session.lists(window), what="the results page")
                top, height = wait_until(lambda: len(session.plates(window, column)) == 1
                                         and session.plates(window, column)[0],
                                         what="the back plate")
                desktop.click(lists[0][0] + lists[0][2] // 2, top + height // 2)
                wait_until(lambda: len(session.lists(window)) == questions,
                           what="the question page again")

                editor, _ = session.open_editor(window)
                click = session.add_question(editor, NEW_QUESTION)
                click(EDITOR_BUTTONS["Применить"])
                wait_until(lambda: read_count(on_server) == questions + 1,
                           what="List.txt to be saved on the share")
                session.exit_editor(editor, window)
                wait_until(lambda: len(session.lists(window)) == questions + 1,
                           what="the new question on the question page")
                self.assertEqual(sorted(os.listdir(on_server)),
                                 ["List.txt", "about.txt", "button.png", "textsFile.txt"])

            prefixes.append(installation(station_2))
            with LauncherSession(prefixes[-1], station_2, admin=False) as session:
                window = session.main_window()
                wait_until(lambda: len(session.lists(window)) == questions + 1,
                           what="the new question in the user edition on the other station")
        finally:
            for prefix in prefixes:
                shutil.rmtree(prefix, ignore_errors=True)


def read_count(folder):
    try:
        with open(os.path.join(folder, "List.txt"), "rb") as file:
            return int(file.readline())
    except (OSError, ValueError):
        return -1


if __name__ == "__main__":
    run_tests()
