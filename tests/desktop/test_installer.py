#!/usr/bin/python3
"""The Windows installer under Wine, in a Wine prefix of its own as a fresh Windows: installed
silently, the user edition started from its Start-menu entry's target until its window shows, the
per-user folder seeded from the sample, Qt's Russian translation installed beside the programs
and the program started again without it, then uninstalled silently with no file of the
installation left behind.

The package comes from the environment: SYMPTRA_MSI (the .msi file) and SYMPTRA_SAMPLES_CP1251
(the sample as the package holds it)."""

import os
import shutil
import struct
import subprocess
import sys
import unittest

from desktop import Desktop, WinePrefix, wait_until
from symptra import SAMPLE_FILES, run_tests

# The package's source of Qt's Russian translation (qt6-translations-l10n).
DEBIAN_TRANSLATION = "/usr/share/qt6/translations/qtbase_ru.qm"
USER_ENTRY = "Опросник «Симптра».lnk"
ADMIN_ENTRY = "Опросник «Симптра» (администратор).lnk"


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


def visible_windows(desktop, name):
    return desktop.x("xdotool", "search", "--onlyvisible", "--name", name, check=False).split()


def start_and_wait(desktop, target):
    """Starts a Start-menu entry's target and returns the main window once it is framed."""
    desktop.start(["wine", target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = int(wait_until(lambda: visible_windows(desktop, "^Опросник$"), timeout=60,
                            what="the main window")[0])
    desktop.wait_framed(window)
    return window


def close_as_a_user(desktop, window):
    """Closed as a user closes it once it has the focus."""
    wait_until(lambda: desktop.active_window() == window, timeout=30,
               what="the main window to be active")
    desktop.key("alt+F4")
    wait_until(lambda: not visible_windows(desktop, "^Опросник$"), timeout=30,
               what="the program to close")


class InstallerUnderWine(unittest.TestCase):
    def test_installs_starts_from_the_menu_and_uninstalls_cleanly(self):
        package = os.environ["SYMPTRA_MSI"]
        samples = os.environ["SYMPTRA_SAMPLES_CP1251"]
        with Desktop() as desktop, WinePrefix(desktop) as prefix:
            self.assertEqual(prefix.run("msiexec", "/i", package, "/qn"), 0)
            installed = prefix.drive("Program Files", "Symptra")
            self.assertIn("symptra.exe", files_under(installed))
            # Qt's own texts in Russian, Debian's file as it is.
            with open(os.path.join(installed, "translations", "qtbase_ru.qm"), "rb") as shipped, \
                    open(DEBIAN_TRANSLATION, "rb") as debian:
                self.assertEqual(shipped.read(), debian.read())
            menu = next((folder for folder in menu_folders(prefix) if os.path.isdir(folder)),
                        None)
            self.assertIsNotNone(menu, "no Start-menu folder of the program")
            self.assertEqual(sorted(os.listdir(menu)), sorted([USER_ENTRY, ADMIN_ENTRY]))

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

            close_as_a_user(desktop, window)

            # Without Qt's translation the program starts and works as before, with Qt's texts in
            # English and no box about it: a box would take the Alt+F4 that closes the program.
            translation = os.path.join(installed, "translations", "qtbase_ru.qm")
            os.remove(translation)
            window = start_and_wait(desktop, target)
            wait_until(lambda: desktop.active_window() == window, timeout=30,
                       what="the main window to be active")
            area = desktop.geometry(window)
            desktop.click(area.x + area.width // 2, area.y + area.height // 2)
            self.assertEqual(visible_windows(desktop, "^Symptra$"), [], "a message box")
            close_as_a_user(desktop, window)
            # Put back, so that the uninstallation finds what it installed.
            shutil.copy(DEBIAN_TRANSLATION, translation)

            self.assertEqual(prefix.run("msiexec", "/x", package, "/qn"), 0)
            left = [root for root, _, _ in os.walk(installed)]
            self.assertEqual(left, [], "folders left behind")
            for folder in menu_folders(prefix):
                self.assertFalse(os.path.exists(folder), f"{folder} is left")
            # The user's questionnaire is the user's: kept, as on Linux.
            self.assertTrue(os.path.isfile(os.path.join(data, "List.txt")))


if __name__ == "__main__":
    if not os.path.isfile(os.environ.get("SYMPTRA_MSI", "")):
        print("no installer built (cmake --build <build> --target msi); skipped")
        sys.exit(77)
    run_tests()
