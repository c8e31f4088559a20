// Makes the cell copy of a font file (see cellfont.h) when the program is built, so that the
// program compiles the copy in instead of making it at every start:
//   symptra_cellcopy <font file> <cell copy> [family]
// A file that is no font that can be copied gives an empty copy, which the program leaves out,
// as it leaves out a missing file.
#include "cellfont.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: symptra_cellcopy <font file> <cell copy> [family]\n");
        return 2;
    }
    QFile font(QString::fromLocal8Bit(argv[1]));
    if (!font.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "symptra_cellcopy: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray copy =
        CellCopy(font.readAll(), argc == 4 ? QString::fromUtf8(argv[3]) : QString());
    if (copy.isEmpty())
        std::fprintf(stderr, "symptra_cellcopy: %s is no font that can be copied; left out\n",
                     argv[1]);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(copy) != copy.size() ||
        !out.flush()) {
        std::fprintf(stderr, "symptra_cellcopy: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
