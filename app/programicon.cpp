#include "programicon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Made at build time from symptra-<size>.png (icondatatool.cpp), so that no picture is
        // decoded before the window shows; a cross build has the PNG file instead.
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/symptra-%1.argb").arg(size)).uncompressedData();
        if (pixels.size() == qsizetype(size) * size * 4) {
            const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                               QImage::Format_ARGB32_Premultiplied);
            icon.addPixmap(QPixmap::fromImage(image));
        } else {
            icon.addFile(QStringLiteral(":/icons/symptra-%1.png").arg(size), QSize(size, size));
        }
    }
    return icon;
}

QByteArrayView ProgramWindowManagerIcon()
{
    // Compiled in uncompressed: the data lies in the program itself.
    const QResource icon(QStringLiteral(":/icons/symptra.wmicon"));
    if (!icon.isValid() || icon.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(icon.data()), icon.size());
}
