#!/usr/bin/python3
"""The recommendations on paper and in PDF files, by keyboard alone, in the user edition on the
sample questionnaire: Ctrl+P on the results page prints on a queue chosen in the print dialog of
a real printing system (a CUPS scheduler of the test's own, its queues writing PDF files with
cups-pdf), Ctrl+Shift+S saves a PDF file under a typed name and Esc in its dialog writes nothing,
and with no printer at all Ctrl+P offers the PDF file instead. Every PDF file is read back with
pdftotext: it holds what the results page shows."""

import glob
import os
import shutil
import subprocess
import sys
import unittest

import cups
from desktop import wait_until
from symptra import Session, run_tests

QUESTIONS = 10


def pdf_text(path):
    """The text of a PDF file, every run of blanks and line ends one blank."""
    out = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True,
                         check=True, timeout=60).stdout.decode("utf-8")
    return " ".join(out.split())


class PrintingOnTheDesktop(unittest.TestCase):
    def results_by_keyboard(self, session):
        """The results page reached with Tab and Enter, the answers left as they start; what it
        shows, as the lines of its box."""
        desktop = session.desktop
        window = session.main_window()
        desktop.key(*["Tab"] * (QUESTIONS + 1), "Return")
        wait_until(lambda: not session.lists(window), what="the results page")
        # The keyboard lands in the recommendations.
        desktop.key("ctrl+a", "ctrl+c")
        copied = wait_until(desktop.clipboard, what="the copied recommendations")
        desktop.key("ctrl+Home")
        texts = [line for line in copied.split("\n") if line]
        self.assertTrue(texts, "some recommendation matches the untouched answers")
        return window, texts

    def assert_holds(self, path, texts):
        text = pdf_text(path)
        self.assertTrue(text.startswith("Рекомендации"), text[:80])
        at = 0
        for line in texts:
            found = text.find(" ".join(line.split()), at)
            self.assertGreaterEqual(found, 0, f"not in the PDF after what came before: {line}")
            at = found + 1
        self.assertIn("Страница 1 из", text)

    def save_as(self, session, name):
        """Types a file name into the open save dialog and presses Enter."""
        dialog = session.program.window("Сохранить в PDF")
        wait_until(lambda: session.desktop.active_window() == dialog, what="the save dialog "
                   "to be active")
        session.desktop.key("ctrl+a")
        session.desktop.type(name)
        session.desktop.key("Return")
        wait_until(lambda: dialog not in session.program.windows(), what="the dialog to close")

    def test_print_on_a_queue_chosen_in_the_print_dialog(self):
        lacking = cups.missing()
        if lacking:
            self.skipTest("no printing system of our own: " + lacking)
        with cups.CupsServer() as server:
            draft = os.path.join(server.folder, "draft")
            chosen = os.path.join(server.folder, "chosen")
            os.makedirs(draft)
            os.makedirs(chosen)
            # The dialog offers the default queue; the patient's sheet goes to the other one.
            server.add_pdf_queue("Symptra-Draft", draft, default=True)
            server.add_pdf_queue("Symptra-PDF", chosen)
            os.environ["CUPS_SERVER"] = server.socket
            with Session() as session:
                desktop = session.desktop
                window, texts = self.results_by_keyboard(session)
                desktop.key("ctrl+p")
                dialog = session.program.window("Печать", timeout=30)
                wait_until(lambda: desktop.active_window() == dialog, what="the print dialog "
                           "to be active")
                session.save_screenshot("print-dialog-user-1920x1080.png")
                # The printer's list has the focus: typing a name chooses the queue.
                desktop.type("Symptra-P")
                session.save_screenshot("print-dialog-chosen-user-1920x1080.png")
                desktop.key("Return")
                wait_until(lambda: dialog not in session.program.windows(), what="the print "
                           "dialog to close")
                printed = wait_until(
                    lambda: not server.run("lpstat", "-o", check=False).strip() and glob.glob(
                        os.path.join(chosen, "*.pdf")), timeout=60,
                    what="the queue to write its PDF file")
                self.assertEqual(len(printed), 1)
                # The queue's PostScript keeps the glyphs of the text, not its characters, so
                # the PDF file it writes reads back as other letters: one for each of the
                # sheet's (the bold heading's may merge), with the blanks in their places. The
                # sheet saved as PDF right after has the same words, and they are those of the
                # results page.
                desktop.key("ctrl+shift+s")
                self.save_as(session, os.path.join(chosen, "saved.pdf"))
                saved = os.path.join(chosen, "saved.pdf")
                wait_until(lambda: os.path.exists(saved), what="the saved PDF file")
                self.assert_holds(saved, texts)
                self.assertEqual([len(word) for word in pdf_text(printed[0]).split()[1:]],
                                 [len(word) for word in pdf_text(saved).split()[1:]])
                self.assertEqual(os.listdir(draft), [], "the default queue printed nothing")
                self.assertIsNone(session.program.process.poll(), "the program runs on")
                self.assertEqual(desktop.active_window(), window)

    def test_save_as_pdf_and_cancel_by_keyboard_with_no_printer(self):
        # A printing system that is not there: no printer at all.
        os.environ["CUPS_SERVER"] = "/nonexistent/cups.sock"
        with Session() as session:
            desktop = session.desktop
            documents = os.path.join(desktop.folder, "Documents")
            os.makedirs(documents)
            window, texts = self.results_by_keyboard(session)

            desktop.key("ctrl+shift+s")
            self.save_as(session, "plan.pdf")
            saved = os.path.join(documents, "plan.pdf")
            wait_until(lambda: os.path.exists(saved), what="the PDF file")
            self.assert_holds(saved, texts)
            # Page 1 as a picture, to look at.
            shots = os.environ.get("SYMPTRA_SHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
                subprocess.run(["pdftoppm", "-png", "-r", "100", "-singlefile", saved,
                                os.path.join(shots, "sheet-page1-user")], check=True, timeout=60)

            # Esc in the dialog writes nothing.
            desktop.key("ctrl+shift+s")
            dialog = session.program.window("Сохранить в PDF")
            wait_until(lambda: desktop.active_window() == dialog, what="the save dialog")
            desktop.key("Escape")
            wait_until(lambda: dialog not in session.program.windows(), what="the dialog to "
                       "close")
            self.assertEqual(sorted(os.listdir(documents)), ["plan.pdf"])

            # No printer: Ctrl+P offers the PDF file, which Enter accepts.
            desktop.key("ctrl+p")
            offer = session.program.window("symptra")
            wait_until(lambda: desktop.active_window() == offer, what="the offer to be active")
            session.save_screenshot("print-no-printer-user-1920x1080.png")
            desktop.key("Return")
            self.save_as(session, "instead.pdf")
            instead = os.path.join(documents, "instead.pdf")
            wait_until(lambda: os.path.exists(instead), what="the PDF file instead of paper")
            self.assert_holds(instead, texts)
            wait_until(lambda: desktop.active_window() == window, what="the main window")
            self.assertIsNone(session.program.process.poll(), "the program runs on")

    def test_print_without_printer_offers_the_pdf(self):
        # The printing module loads at the first Ctrl+P and finds no printer: the program offers
        # the PDF file; Esc declines, and the program runs on as it was.
        os.environ["CUPS_SERVER"] = "/nonexistent/cups.sock"
        with Session() as session:
            desktop = session.desktop
            window, _ = self.results_by_keyboard(session)
            before = set(session.program.windows())
            desktop.key("ctrl+p")
            offer = session.new_window(before, "the offer of the PDF file")
            wait_until(lambda: desktop.active_window() == offer, what="the offer to be active")
            session.save_screenshot("print-no-printer-offer.png")
            desktop.key("Escape")
            wait_until(lambda: offer not in session.program.windows(), what="the offer to close")
            wait_until(lambda: desktop.active_window() == window, what="the main window")
            self.assertEqual(set(session.program.windows()), before, "no other window came")
            self.assertIsNone(session.program.process.poll(), "the program runs on")


if __name__ == "__main__":
    if not shutil.which("pdftotext"):
        print("pdftotext (poppler-utils) missing; skipped")
        sys.exit(77)
    run_tests()
