#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The windows are designed with the Windows cell of a font: its height is win ascent plus win
// descent, each rounded to pixels on its own, with no external leading in between lines. Fonts
// on this system can tell Qt other heights: Wine's Tahoma asks for its typographic metrics
// (0.97 em instead of 1.207) and carries bitmaps for small sizes whose own metrics win, and
// Carlito's horizontal header gives 1 em plus a line gap. A cell copy of a TrueType font is the
// same font with its horizontal header set to the cell, the "use typographic metrics" flag
// cleared and the embedded bitmaps dropped, so that Qt measures it as Windows does.

struct CellMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;

    // The cell height of one pixel of character height.
    double cellPerPixel() const { return static_cast<double>(winAscent + winDescent) / unitsPerEm; }
};

// The cell metrics of a TrueType font file; nothing when it is no font that carries them.
std::optional<CellMetrics> ReadCellMetrics(const QByteArray& font);

// The cell copy of a TrueType font file, renamed to family when one is given (its subfamily
// stays); empty when the file is no TrueType font that can be copied.
QByteArray CellCopy(const QByteArray& font, const QString& family = QString());
