/*
 * Answers from Qt's present screens at each call, through one shared object without state of its
 * own.
 */
#include "screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class SystemScreens : public Screens {
public:
    int primaryWidth() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Qt's geometry is in device-independent pixels: a width of 1280 at a ratio of 1.5 gives
        // 1920.
        return screen ? qRound(screen->geometry().width() * screen->devicePixelRatio()) : 0;
    }

    QRect desktop() const override
    {
        QRect desktop;
        for (const QScreen* screen : QGuiApplication::screens())
            desktop |= screen->geometry();
        return desktop;
    }

    QRect workArea() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
};

} // namespace

const Screens& Screens::system()
{
    static const SystemScreens screens;
    return screens;
}
