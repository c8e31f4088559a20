#pragma once

class QString;

// The cell height of one pixel of character height of a font the program registered itself,
// by the design's family name. FontByHeight measures every other font, the system's own, itself.
void RememberCellPerPixel(const QString& family, double cellPerPixel);
