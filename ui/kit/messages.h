#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;

// The program's message boxes, all modal, with the application's title as caption: the error box
// (error icon) and the plain message, both with an OK button, and the question, whose answers
// are buttons.
// Tests capture them instead: while a MessageCapture lives, no box is shown, every message is
// recorded as it would have been shown, and a question gets the capture's next answer.

// The executable's file name without folder, cut at its first ".", every letter after the first
// in lower case.
QString ApplicationTitle();

// The error box adds a full stop when the message's last character comes after "." in code
// order, so "Disk full" ends in "." and "Готово!" stays as it is.
QString WithFullStop(const QString& message);

void ShowError(const QString& message);
void ShowMessage(const QString& message);
// A question whose answers are buttons: `defaultAnswer` is the default, the last one what Esc or
// the close box chooses; returns the index of the answer chosen.
int AskQuestion(const QString& message, const QStringList& answers, int defaultAnswer = 0);
// True when "Да" is chosen; "Нет" (the default), Esc and the close box say no.
bool AskYesNo(const QString& question);

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The texts as the boxes would show them (errors with their full stop).
    QStringList errors;
    QStringList messages;
    QStringList questions;
    // The answers the test gives to the questions, in turn; a question asked when none is left
    // gets the last of its answers, as Esc would choose.
    QList<int> answers;
    void clear()
    {
        errors.clear();
        messages.clear();
        questions.clear();
        answers.clear();
    }

private:
    MessageCapture* previous_;
};

// Runs one event handler. An exception that escapes it ends the handler there and is shown in
// the error box; the program goes on.
void RunGuarded(const std::function<void()>& handler);
// The message an escaping exception shows.
QString ExceptionMessage(const std::exception_ptr& error);
