#pragma once

// What every test program of controls and windows shares, whatever it tests:
//   initTestCase()  InitGuiTestCase(): the application set up as the program's start sets it up;
//   each test       a GuiTestWorld (or a world built on it): a folder of its own and the message
//                   boxes captured;
//   cleanup()       VerifyNoWindowLeft(), once the test's world is gone.
// It needs the toolkit layer only, so that the toolkit's own test uses it too.

#include "kit/fonts.h"
#include "kit/keyboardcues.h"
#include "kit/messages.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The offscreen platform warns about every fixed-size window and every raise; nothing to see.
inline QtMessageHandler& TestLibraryHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    TestLibraryHandler()(type, context, message);
}

// The program's style with its keyboard cues and the design's fonts, as the program's start sets
// them.
inline void InitGuiTestCase()
{
    TestLibraryHandler() = qInstallMessageHandler(QuietOffscreenWarnings);
    UseKeyboardCues(QStringLiteral("Fusion"));
    RegisterFonts();
}

// No window of a test may outlive it.
inline void VerifyNoWindowLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(
        QApplication::topLevelWidgets().isEmpty(),
        qPrintable(QStringLiteral("%1 windows left").arg(QApplication::topLevelWidgets().size())));
}

// The folder of the test that runs: the windows it starts are handed it at start-up and read
// and save their files there. The process's current folder is never changed.
inline QString& TestFolderPath()
{
    static QString path;
    return path;
}

// A file of the test's folder; a path that is not relative stays as it is.
inline QString TestFile(const QString& name)
{
    return QDir::isRelativePath(name) ? QDir(TestFolderPath()).filePath(name) : name;
}

// One test's surroundings: a fresh folder of its own, removed when the test ends, and every
// message box captured in `boxes` instead of shown. Every test starts as a mouse user until it
// presses a key.
class GuiTestWorld {
public:
    GuiTestWorld()
    {
        QVERIFY(dir_.isValid());
        TestFolderPath() = dir_.path();
        SetKeyboardInUse(false);
    }
    ~GuiTestWorld() { TestFolderPath().clear(); }
    GuiTestWorld(const GuiTestWorld&) = delete;
    GuiTestWorld& operator=(const GuiTestWorld&) = delete;

    MessageCapture boxes;

private:
    QTemporaryDir dir_;
};
