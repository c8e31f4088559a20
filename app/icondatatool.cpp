// Writes a picture of the program icon as the pixels the program shows it with: premultiplied
// ARGB, 32 bits a pixel in the machine's order, row after row. The program then decodes no PNG
// file before its window shows.
//   symptra_icondata <picture.png> <output file>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: symptra_icondata <picture.png> <output file>\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "symptra_icondata: %s is no picture\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "symptra_icondata: cannot write %s\n", argv[2]);
        return 1;
    }
    const qint64 rowBytes = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) !=
            rowBytes) {
            std::fprintf(stderr, "symptra_icondata: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
