#pragma once
// Private to the controls library: the look-up button's magnifier, drawn once with
// QPainter into a PNG of two 16×16 images side by side: the enabled state (a blue lens on
// a brown handle), then the disabled one (grey). No file is read.
// Thread rule: any thread (drawing needs no display).

#include <vector>

// The PNG bytes of two states.
std::vector<unsigned char> DrawMagnifierGlyph();
