// The program's start: one executable per edition, both built from this file.
#include "startup.h"

#include "Unit1.h"
#include "codepage.h"
#include "kit/fonts.h"
#include "kit/keyboardcues.h"
#include "kit/windowicon.h"
#include "programicon.h"

#include <QApplication>

#include <chrono>
#include <cmath>
#include <optional>

#ifndef SYMPTRA_ADMIN_EDITION
#error "SYMPTRA_ADMIN_EDITION (0 for the user edition, 1 for the administrator edition) is not set"
#endif

namespace {

// Minutes from a second to a week. The launchers hand whole minutes; a fraction lets the desktop
// scenarios wait seconds. Anything else is no setting.
std::optional<std::chrono::milliseconds> ResetAfter(const QByteArray& setting)
{
    bool number = false;
    const double minutes = setting.trimmed().toDouble(&number);
    if (!number || !(minutes * 60 >= 1) || minutes > 7 * 24 * 60)
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(minutes * 60'000));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("symptra"));
    QApplication::setApplicationVersion(QStringLiteral(SYMPTRA_VERSION));
    UseKeyboardCues(QStringLiteral("Fusion"));
    // Calibri, for the About window only, waits for that window.
    RegisterFont(DesignFamily::Tahoma);
    // The text files are in the locale's character set, taken once now.
    SetCodePageFromLocale();

    // Under X11 the main window's icon goes to the window manager as it is stored: made by Qt
    // from the icon, its six sizes would be converted and copied several times over before the
    // window shows. The application's icon, for every other window, follows the first painting.
    // Elsewhere the application's icon is given once the main window's own window is made: given
    // before, Qt would hand it to the window system twice while it makes the window.
    StartHooks hooks;
    hooks.windowMade = [](QWidget* mainWindow) {
        if (!GiveWindowManagerIcon(mainWindow, ProgramWindowManagerIcon()))
            QApplication::setWindowIcon(ProgramIcon());
    };
    hooks.firstPainted = [] {
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(ProgramIcon());
        // A kiosk: its launcher passes the clinic's setting of the minutes after which the window
        // forgets the last patient.
        if (const auto after = ResetAfter(qgetenv("SYMPTRA_RESET_MINUTES")))
            Form1->setIdleReset(*after);
    };
    StartForms(SYMPTRA_ADMIN_EDITION ? Edition::Administrator : Edition::User, hooks);
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
