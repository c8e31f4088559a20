// The design's fonts where the system has them: Windows carries Tahoma and Calibri, and its
// cell of a font is the design's cell, so nothing is registered.
#include "fonts.h"

void RegisterFonts() {}
void RegisterFont(DesignFamily) {}
