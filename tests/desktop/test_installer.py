#!/usr/bin/python3
"""The Windows installer under Wine, in a Wine prefix of its own as a fresh Windows each time:
- installed silently, the user edition started from its Start-menu entry's target until its
  window shows, the per-user folder seeded from the sample, Qt's Russian translation installed
  beside the programs and the program started again without it, then uninstalled silently with no
  file of the installation left behind;
- a clinic: a kiosk installed without the administrator edition and with the questionnaire in a
  shared folder (a UNC path, which Wine maps to the prefix's dosdevices/unc), the same package
  again with the administrator edition, whose editor saves into the share, and the user edition
  showing the new question;
- an upgrade to a newer package (linked by the test from the same build) that keeps the folder
  setting and every questionnaire file, one more that replaces the setting with the folder it is
  given, and an uninstall that leaves the questionnaires; the installer's texts in Russian.

The package comes from the environment: SYMPTRA_MSI (the .msi file), SYMPTRA_SAMPLES_CP1251 (the
sample as the package holds it) and SYMPTRA_MSI_LINK (the command that links an installer of the
build, its arguments joined by "|")."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from desktop import Desktop, WinePrefix, wait_until
from symptra import EDITOR_BUTTONS, EDITOR_CLIENT, EDITOR_QUESTION_MEMO, SAMPLE_FILES, Session, \
    run_tests

USER_ENTRY = "Опросник «Симптра».lnk"
ADMIN_ENTRY = "Опросник «Симптра» (администратор).lnk"
# The guide's entry, with the administrator edition; the page itself comes with the user edition.
GUIDE_ENTRY = "Руководство.lnk"
GUIDE_PAGE = "c:\\program files\\symptra\\doc\\guide.html"
# The package's source of Qt's Russian translation (qt6-translations-l10n).
DEBIAN_TRANSLATION = "/usr/share/qt6/translations/qtbase_ru.qm"
SHARE = r"\\clinic\symptra"
SETTINGS_KEY = r"HKLM\Software\Symptra"
NEW_QUESTION = ["Есть ли сыпь на коже?", "Да", "Нет"]


def shortcut_target(path):
    """The local path a Windows shortcut (.lnk) leads to: its link information's base path."""
    with open(path, "rb") as file:
        data = file.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = 76
    if flags & 0x1:  # a list of shell item ids comes first
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if not flags & 0x2:
        raise AssertionError(f"{path} has no link information")
    base = offset + struct.unpack_from("<I", data, offset + 16)[0]
    return data[base:data.index(b"\0", base)].decode("cp1252")


def menu_folders(prefix):
    """The Start menu's folders of the program: the common one and the user's (Wine's msiexec
    puts entries of a per-machine package in the user's)."""
    menus = [prefix.drive("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")]
    users = prefix.drive("users")
    for user in os.listdir(users):
        menus.append(os.path.join(users, user, "AppData", "Roaming", "Microsoft", "Windows",
                                  "Start Menu", "Programs"))
    return [os.path.join(menu, "Symptra") for menu in menus]


def user_folder(prefix):
    """The program's folder in the local application data of the prefix's user."""
    users = [user for user in os.listdir(prefix.drive("users")) if user != "Public"]
    return prefix.drive("users", users[0], "AppData", "Local", "symptra")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def share_folder(prefix):
    """The Linux folder behind SHARE: Wine maps \\\\server\\share to dosdevices/unc."""
    return os.path.join(prefix.path, "dosdevices", "unc", "clinic", "symptra")


def installed_menu(prefix):
    return next((folder for folder in menu_folders(prefix) if os.path.isdir(folder)), None)


def registry_value(prefix, key, name):
    """A value of the prefix's registry (64-bit view), or None when it is not there."""
    done = subprocess.run(["wine", "reg", "query", key, "/v", name], env=prefix.env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[0] == name:
            return fields[2].strip()
    return None


def package_property(package, name):
    out = subprocess.run(["msiinfo", "export", package, "Property"], check=True,
                         capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
    return next(line.split("\t")[1] for line in out.splitlines()
                if line.split("\t")[0] == name)


def link_newer_package(folder, step):
    """An installer of the same build with a version step higher in its last number, linked as
    the msi target links one; gives its path and version."""
    version = package_property(os.environ["SYMPTRA_MSI"], "ProductVersion").split(".")
    version = ".".join(version[:-1] + [str(int(version[-1]) + step)])
    package = os.path.join(folder, f"symptra-{version}-x64.msi")
    command = os.environ["SYMPTRA_MSI_LINK"].split("|")
    command[-2:-2] = [f"-DVERSION={version}", f"-DOUTPUT={package}",
                      f"-DWORK={os.path.join(folder, 'work')}"]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, timeout=600)
    return package, version


def package_table(package, table):
    """The rows of a table of the package, as lists of fields (msiinfo gives them in UTF-8)."""
    out = subprocess.run(["msiinfo", "export", package, table], check=True,
                         capture_output=True, timeout=60).stdout.decode("utf-8")
    return [line.split("\t") for line in out.split("\r\n")[3:] if line]


def snapshot(*folders):
    """Every file under the folders with its bytes."""
    files = {}
    for folder in folders:
        for name in files_under(folder):
            with open(os.path.join(folder, name), "rb") as file:
                files[os.path.join(folder, name)] = file.read()
    return files


class ProgramOfWindow:
    """A program started through its launcher, which ends once it has started it: found by the
    process that shows the window."""

    def __init__(self, desktop, window):
        self.desktop = desktop
        self.pid = int(desktop.x("xdotool", "getwindowpid", str(window)).strip())

    def window(self, name, timeout=60.0):
        return self.desktop.find_window(self.pid, name, timeout)

    def windows(self):
        return self.desktop.windows_of(self.pid)


def main_windows(desktop):
    return [int(window) for window in desktop.x("xdotool", "search", "--onlyvisible", "--name",
                                                 "^Опросник$", check=False).split()]


def start_from_menu(desktop, menu, entry, folder):
    """Starts the target of a Start-menu entry as Windows would and waits for the main window
    showing its question page; gives a session over the program and the window."""
    target = shortcut_target(os.path.join(menu, entry))
    desktop.start(["wine", target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_until(lambda: main_windows(desktop), timeout=90, what="the main window")[0]
    session = Session.__new__(Session)
    session.desktop = desktop
    session.program = ProgramOfWindow(desktop, window)
    session.folder = folder
    return session, session.main_window()


def start_and_wait(desktop, target):
    """Starts a Start-menu entry's target and gives the main window once it is framed."""
    desktop.start(["wine", target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_until(lambda: main_windows(desktop), timeout=60, what="the main window")[0]
    desktop.wait_framed(window)
    return window


def close_main_window(desktop, window):
    """Closed as a user closes it once it has the focus."""
    wait_until(lambda: desktop.active_window() == window, timeout=30,
               what="the main window to be active")
    desktop.key("alt+F4")
    wait_until(lambda: not main_windows(desktop), timeout=30, what="the program to close")


class InstallerUnderWine(unittest.TestCase):
    def test_installs_starts_from_the_menu_and_uninstalls_cleanly(self):
        package = os.environ["SYMPTRA_MSI"]
        samples = os.environ["SYMPTRA_SAMPLES_CP1251"]
        with Desktop() as desktop, WinePrefix(desktop) as prefix:
            self.assertEqual(prefix.run("msiexec", "/i", package, "/qn"), 0)
            installed = prefix.drive("Program Files", "Symptra")
            self.assertIn("symptra.exe", files_under(installed))
            menu = next((folder for folder in menu_folders(prefix) if os.path.isdir(folder)),
                        None)
            self.assertIsNotNone(menu, "no Start-menu folder of the program")
            self.assertEqual(sorted(os.listdir(menu)),
                             sorted([USER_ENTRY, ADMIN_ENTRY, GUIDE_ENTRY]))
            self.assertEqual(shortcut_target(os.path.join(menu, GUIDE_ENTRY)).lower(), GUIDE_PAGE)
            self.assertIn(os.path.join("doc", "guide.html"), files_under(installed))

            # A file the user has already is theirs: kept, the missing ones seeded.
            data = user_folder(prefix)
            os.makedirs(data)
            own_about = "Свой текст\r\n".encode("cp1251")
            with open(os.path.join(data, "about.txt"), "wb") as file:
                file.write(own_about)

            target = shortcut_target(os.path.join(menu, USER_ENTRY))
            self.assertEqual(target.lower(),
                             "c:\\program files\\symptra\\symptra-launcher.exe")
            window = start_and_wait(desktop, target)

            for name in SAMPLE_FILES:
                with open(os.path.join(data, name), "rb") as seeded, \
                        open(os.path.join(samples, name), "rb") as sample:
                    self.assertEqual(seeded.read(),
                                     own_about if name == "about.txt" else sample.read(), name)

            close_main_window(desktop, window)

            # Qt's translation is Debian's, byte for byte. Without it the program starts and works
            # as before, with Qt's texts in English and no box about it: a box would take the
            # Alt+F4 that closes the program.
            translation = os.path.join(installed, "translations", "qtbase_ru.qm")
            with open(translation, "rb") as shipped, open(DEBIAN_TRANSLATION, "rb") as debian:
                self.assertEqual(shipped.read(), debian.read())
            os.remove(translation)
            window = start_and_wait(desktop, target)
            wait_until(lambda: desktop.active_window() == window, timeout=30,
                       what="the main window to be active")
            area = desktop.geometry(window)
            desktop.click(area.x + area.width // 2, area.y + area.height // 2)
            self.assertEqual(desktop.x("xdotool", "search", "--onlyvisible", "--name", "^Symptra$",
                                       check=False).split(), [], "a message box")
            close_main_window(desktop, window)
            # Put back, so that the uninstallation finds what it installed.
            shutil.copy(DEBIAN_TRANSLATION, translation)

            self.assertEqual(prefix.run("msiexec", "/x", package, "/qn"), 0)
            left = [root for root, _, _ in os.walk(installed)]
            self.assertEqual(left, [], "folders left behind")
            for folder in menu_folders(prefix):
                self.assertFalse(os.path.exists(folder), f"{folder} is left")
            # The user's questionnaire is the user's: kept, as on Linux.
            self.assertTrue(os.path.isfile(os.path.join(data, "List.txt")))

            # Without a folder given, no setting is stored.
            self.assertIsNone(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"))

    def test_clinic_kiosk_and_administrator_share_one_questionnaire(self):
        package = os.environ["SYMPTRA_MSI"]
        samples = os.environ["SYMPTRA_SAMPLES_CP1251"]
        with Desktop() as desktop, WinePrefix(desktop) as prefix:
            share = share_folder(prefix)
            os.makedirs(share)
            installed = prefix.drive("Program Files", "Symptra")

            # A kiosk: the user edition only, on the clinic's share.
            self.assertEqual(prefix.run("msiexec", "/i", package, "/qn",
                                        "QUESTIONNAIREFOLDER=" + SHARE, "ADDLOCAL=Symptra"), 0)
            files = files_under(installed)
            self.assertIn("symptra.exe", files)
            for absent in ("symptra-admin.exe", "symptra-admin-launcher.exe"):
                self.assertNotIn(absent, files)
            for notice in ("LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
                self.assertIn(notice, files)
            menu = installed_menu(prefix)
            self.assertIsNotNone(menu, "no Start-menu folder of the program")
            self.assertEqual(os.listdir(menu), [USER_ENTRY])
            self.assertIn(os.path.join("doc", "guide.html"), files)
            self.assertEqual(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"), SHARE)

            session, window = start_from_menu(desktop, menu, USER_ENTRY, share)
            # The empty share was filled from the sample, and no folder of the user's own made.
            for name in SAMPLE_FILES:
                with open(os.path.join(share, name), "rb") as seeded, \
                        open(os.path.join(samples, name), "rb") as sample:
                    self.assertEqual(seeded.read(), sample.read(), name)
            self.assertFalse(os.path.exists(user_folder(prefix)))
            questions = len(session.lists(window))
            close_main_window(desktop, window)

            # The administrator's computer: the same package again, with the editor.
            self.assertEqual(prefix.run("msiexec", "/i", package, "/qn",
                                        "ADDLOCAL=Administrator"), 0)
            self.assertIn("symptra-admin.exe", files_under(installed))
            self.assertEqual(sorted(os.listdir(menu)),
                             sorted([USER_ENTRY, ADMIN_ENTRY, GUIDE_ENTRY]))
            self.assertEqual(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"), SHARE)

            session, window = start_from_menu(desktop, menu, ADMIN_ENTRY, share)
            editor, geometry = session.open_editor(window)
            band = geometry.height - EDITOR_CLIENT[1]

            def click(place):
                desktop.click(geometry.x + place[0], geometry.y + band + place[1])

            with open(os.path.join(share, "List.txt"), "rb") as file:
                count = int(file.readline())
            click(EDITOR_BUTTONS["Добавить"])
            click(EDITOR_QUESTION_MEMO)
            for number, line in enumerate(NEW_QUESTION):
                if number:
                    desktop.key("Return")
                desktop.paste(line)
            click(EDITOR_BUTTONS["Подтвердить изменения"])
            click(EDITOR_BUTTONS["Применить"])

            def saved_count():
                with open(os.path.join(share, "List.txt"), "rb") as file:
                    return int(file.readline())

            wait_until(lambda: saved_count() == count + 1, what="List.txt saved into the share")
            session.exit_editor(editor, window)
            close_main_window(desktop, window)

            # The user edition, started again, shows the new question from the share.
            session, window = start_from_menu(desktop, menu, USER_ENTRY, share)
            wait_until(lambda: len(session.lists(window)) == questions + 1,
                       what="the new question on the question page")
            close_main_window(desktop, window)

    def test_upgrade_keeps_the_setting_and_every_questionnaire(self):
        package = os.environ["SYMPTRA_MSI"]
        samples = os.environ["SYMPTRA_SAMPLES_CP1251"]
        # An older package over a newer one is refused by Windows Installer with this message
        # (Wine's msiexec does not refuse it): Russian, as every text of the installer.
        self.assertEqual(package_table(package, "LaunchCondition"), [[
            "NOT WIX_DOWNGRADE_DETECTED",
            "Уже установлена более новая версия программы «Опросник «Симптра»». Чтобы поставить "
            "эту версию, сначала удалите установленную."]])
        self.assertEqual(sorted(row[2] for row in package_table(package, "Feature")),
                         ["Опросник «Симптра»", "Программа администратора"])
        self.assertEqual(package_property(package, "ProductName"), "Опросник «Симптра»")
        with tempfile.TemporaryDirectory() as folder:
            newer, newer_version = link_newer_package(folder, 1)
            newest, _ = link_newer_package(folder, 2)
            with Desktop() as desktop, WinePrefix(desktop) as prefix:
                share = share_folder(prefix)
                own = user_folder(prefix)
                installed = prefix.drive("Program Files", "Symptra")
                self.assertEqual(prefix.run("msiexec", "/i", package, "/qn",
                                            "QUESTIONNAIREFOLDER=" + SHARE, "RESETMINUTES=3"), 0)
                self.assertEqual(registry_value(prefix, SETTINGS_KEY, "ResetMinutes"), "3")
                # Questionnaires edited by their administrators, in the share and a user's own
                # folder (the user's from before the folder was set).
                for edited in (share, own):
                    os.makedirs(edited)
                    for name in SAMPLE_FILES:
                        shutil.copy(os.path.join(samples, name), edited)
                    with open(os.path.join(edited, "List.txt"), "ab") as file:
                        file.write(f"Правка в {os.path.basename(edited)}\r\n".encode("cp1251"))
                before = snapshot(share, own)
                older_code = package_property(package, "ProductCode")

                self.assertEqual(prefix.run("msiexec", "/i", newer, "/qn"), 0)
                uninstall = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
                self.assertIsNone(registry_value(prefix, uninstall + "\\" + older_code,
                                                 "DisplayVersion"), "the older is still there")
                self.assertEqual(registry_value(
                    prefix, uninstall + "\\" + package_property(newer, "ProductCode"),
                    "DisplayVersion"), newer_version)
                self.assertEqual(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"),
                                 SHARE)
                self.assertEqual(registry_value(prefix, SETTINGS_KEY, "ResetMinutes"), "3")
                self.assertEqual(snapshot(share, own), before)
                self.assertEqual(sorted(os.listdir(installed_menu(prefix))),
                                 sorted([USER_ENTRY, ADMIN_ENTRY, GUIDE_ENTRY]))
                self.assertIn("symptra.exe", files_under(installed))

                # A folder given again replaces the one stored.
                self.assertEqual(prefix.run("msiexec", "/i", newest, "/qn",
                                            r"QUESTIONNAIREFOLDER=\\clinic\other",
                                            "RESETMINUTES=5"), 0)
                self.assertEqual(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"),
                                 r"\\clinic\other")
                self.assertEqual(registry_value(prefix, SETTINGS_KEY, "ResetMinutes"), "5")
                self.assertEqual(snapshot(share, own), before)

                self.assertEqual(prefix.run("msiexec", "/x", newest, "/qn"), 0)
                self.assertEqual([root for root, _, _ in os.walk(installed)], [])
                self.assertIsNone(installed_menu(prefix))
                self.assertIsNone(registry_value(prefix, SETTINGS_KEY, "QuestionnaireFolder"))
                self.assertIsNone(registry_value(prefix, SETTINGS_KEY, "ResetMinutes"))
                self.assertEqual(snapshot(share, own), before)


if __name__ == "__main__":
    if not os.path.isfile(os.environ.get("SYMPTRA_MSI", "")):
        print("no installer built (cmake --build <build> --target msi); skipped")
        sys.exit(77)
    run_tests()
