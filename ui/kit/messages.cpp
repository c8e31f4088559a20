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
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString WithFullStop(const QString& message)
{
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

bool AskYesNo(const QString& question)
{
    if (activeCapture) {
        activeCapture->questions.append(question);
        return activeCapture->answerYes;
    }
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

MessageCapture::MessageCapture() : previous_(activeCapture)
{
    activeCapture = this;
}

MessageCapture::~MessageCapture()
{
    activeCapture = previous_;
}

QString ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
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
