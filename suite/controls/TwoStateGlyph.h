#pragma once
// The pictures of the suite's buttons: a glyph of two 16×16 states side by side, the
// enabled one and the disabled one, drawn with QPainter into PNG bytes. No file is read.
// Thread rule: any thread (drawing needs no display).

#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "suite/controls/ControlsExport.h"

class QPainter;

// `draw` paints one 16×16 state at the origin; `enabled` tells which one.
YCONTROLS_EXPORT std::vector<unsigned char> DrawTwoStateGlyph(
    const std::function<void(QPainter& painter, bool enabled)>& draw);
