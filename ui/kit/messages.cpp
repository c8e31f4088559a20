/*
 * Shows modal message boxes, or records their texts while a capture is active. The functions that
 * would open a box look at the shared activeCapture pointer first, and nested captures form a
 * stack through the pointer each one saves. RunGuarded turns whatever escapes a handler into a
 * text and hands it to ShowError, so failures take the same path of box or capture.
 */
#include "messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <new>
#include <stdexcept>

namespace {

MessageCapture* activeCapture = nullptr;

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // A file named MYTOOL.EXE has become MYTOOL by now and turns into Mytool here.
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString WithFullStop(const QString& message)
{
    // The comparison goes by character code: letters and "?" lie above "." and get a full stop,
    // while "!", ")" and "." itself do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowError(const QString& message)
{
    const QString text = WithFullStop(message);
    if (activeCapture) {
        activeCapture->errors.append(text);
        return;
    }
    ShowBox(QMessageBox::Critical, text);
}

void ShowMessage(const QString& message)
{
    if (activeCapture) {
        activeCapture->messages.append(message);
        return;
    }
    ShowBox(QMessageBox::NoIcon, message);
}

int AskQuestion(const QString& message, const QStringList& answers, int defaultAnswer)
{
    const int last = static_cast<int>(answers.size()) - 1;
    if (activeCapture) {
        activeCapture->questions.append(message);
        return activeCapture->answers.isEmpty() ? last : activeCapture->answers.takeFirst();
    }
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton*> buttons;
    for (int i = 0; i <= last; ++i) {
        buttons.append(
            box.addButton(answers[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    if (last >= 0) {
        // value() gives null for a default outside the list, where plain indexing would be
        // invalid.
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.value(defaultAnswer)));
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    // indexOf gives -1 when the clicked button is none of these, and the last answer is returned
    // instead.
    const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : last;
}

bool AskYesNo(const QString& question)
{
    return AskQuestion(question, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1) == 0;
}

MessageCapture::MessageCapture() : previous_(activeCapture)
{
    activeCapture = this;
}

MessageCapture::~MessageCapture()
{
    // Captures must end in the reverse order of their creation, or this would restore a pointer to
    // one already gone.
    activeCapture = previous_;
}

QString ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it has to be caught first to get its own text.
        return QStringLiteral("Недостаточно памяти");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ShowError(ExceptionMessage(std::current_exception()));
    }
}
