// Writes the program icon as the pixels the program shows it with, so that it decodes no PNG file
// before its window shows:
//   symptra_icondata <picture.png> <output file>
// one picture, premultiplied ARGB, 32 bits a pixel in the machine's order, row after row;
//   symptra_icondata --window-manager <output file> <picture.png>...
// every picture in turn as an X11 window manager takes a window's icons (_NET_WM_ICON): its width,
// its height, then its pixels, straight (not premultiplied) ARGB, each a 32-bit number in the
// machine's order. The pixels are those Qt would hand the window manager for the icon the
// program shows elsewhere: premultiplied first, then straight again.
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

QImage ShownPicture(const char* path)
{
    const QImage image =
        QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        std::fprintf(stderr, "symptra_icondata: %s is no picture\n", path);
    return image;
}

bool WriteRows(QFile& out, const QImage& image)
{
    const qint64 rowBytes = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) != rowBytes)
            return false;
    }
    return true;
}

bool WriteNumber(QFile& out, quint32 number)
{
    return out.write(reinterpret_cast<const char*>(&number), sizeof number) == sizeof number;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool windowManager = argc >= 4 && qstrcmp(argv[1], "--window-manager") == 0;
    if (argc != 3 && !windowManager) {
        std::fprintf(stderr, "usage: symptra_icondata <picture.png> <output file>\n"
                             "       symptra_icondata --window-manager <output file> "
                             "<picture.png>...\n");
        return 2;
    }
    // The output comes second in both forms.
    const char* outPath = argv[2];
    QFile out(QString::fromLocal8Bit(outPath));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "symptra_icondata: cannot write %s\n", outPath);
        return 1;
    }
    bool written = true;
    if (windowManager) {
        for (int i = 3; i < argc && written; ++i) {
            const QImage shown = ShownPicture(argv[i]);
            if (shown.isNull())
                return 1;
            const QImage straight = shown.convertToFormat(QImage::Format_ARGB32);
            written = WriteNumber(out, quint32(straight.width())) &&
                      WriteNumber(out, quint32(straight.height())) && WriteRows(out, straight);
        }
    } else {
        const QImage shown = ShownPicture(argv[1]);
        if (shown.isNull())
            return 1;
        written = WriteRows(out, shown);
    }
    if (!written) {
        std::fprintf(stderr, "symptra_icondata: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
