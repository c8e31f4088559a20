#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The windows are described in the measures of a 96-dots-per-inch desktop with Windows fonts: a
// font height below zero is a character height in pixels, above zero a cell height; a size in
// points becomes pixels as 96 / 72 rounded half away from zero (8 pt -> 11 px, 11 pt -> 15 px).
// A font's cell is win ascent plus win descent, each rounded to pixels (Tahoma -17: 17 + 4 = 21,
// Calibri -13: 12 + 3 = 15), and lines of text follow each other one cell apart.

// Makes the design's fonts available. Where the build takes them from font files, under every Qt
// platform but Windows' own (whose Tahoma and Calibri are measured as the design measures them),
// registers the cell copies (see cellfont.h) that the build made of Tahoma, from the build's
// Tahoma folder, and of Carlito, which stands in for Calibri with the same metrics, from the
// build's Carlito folder, and compiled in; a font whose files were missing is left to the system.
// Call once the application object exists; later calls do nothing.
void RegisterFonts();
// The same for one family, for a program that needs the other only later.
enum class DesignFamily { Tahoma, Calibri };
void RegisterFont(DesignFamily family);

enum FontStyle { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

QFont FontByHeight(const QString& family, int height, int styles = Plain);
QFont FontByPoints(const QString& family, int points, int styles = Plain);
int PointsToPixels(int points);
// The whole points a font is set in (its pixel size back in points, rounded).
int FontPoints(const QFont& font);
// The cell height of a font in pixels: the height of one line of text and the distance between
// two lines.
int CellHeight(const QFont& font);

// Colours given as one number with red in the low byte, then green, then blue.
QColor ColorFromNumber(unsigned number);
