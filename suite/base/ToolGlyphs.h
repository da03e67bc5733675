#pragma once
// Private to the base library: the pictures of the base window's tool buttons, drawn
// once with QPainter into PNGs of two 16×16 images side by side (enabled, then the same
// in grey for disabled). No file is read.
// Thread rule: any thread (drawing needs no display).

#include <vector>

enum class ToolGlyph { Print, Preview, Spreadsheet, Reports, Query, History };

std::vector<unsigned char> DrawToolGlyph(ToolGlyph glyph);
