#pragma once

#include <QString>

// The resource path of one of the windows' own pictures (design.qrc), "plate.png" or
// "about.png". The windows library is static, so its resources are registered here, before the
// first of them is used, rather than by every window that shows one.
QString DesignPicture(const QString& name);
