#include "designpictures.h"

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void RegisterDesignPictures()
{
    Q_INIT_RESOURCE(design);
}

QString DesignPicture(const QString& name)
{
    RegisterDesignPictures();
    return QStringLiteral(":/design/") + name;
}
