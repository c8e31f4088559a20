#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The windows are described in the measures of a 96-dots-per-inch desktop: a font height below
// zero is a character height in pixels, above zero a cell height; a size in points becomes
// pixels as 96 / 72 rounded half away from zero (8 pt -> 11 px, 11 pt -> 15 px).

// Makes Tahoma available (its files ship outside fontconfig's folders) and lets "Calibri"
// stand for Carlito, which has the same metrics. Call once, after the application object exists.
void RegisterFonts();

enum FontStyle { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

QFont FontByHeight(const QString& family, int height, int styles = Plain);
QFont FontByPoints(const QString& family, int points, int styles = Plain);
int PointsToPixels(int points);
// The whole points a font is set in (its pixel size back in points, rounded).
int FontPoints(const QFont& font);

// Colours given as one number with red in the low byte, then green, then blue.
QColor ColorFromNumber(unsigned number);
