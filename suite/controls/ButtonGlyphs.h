#pragma once
// Private to the controls library: the pictures of its buttons that carry one of their
// own, each of two 16×16 states (enabled, disabled) as PNG bytes, drawn on first use.
// Thread rule: user-interface thread only (the pictures are made once).

#include <vector>

// The notes button's: a note with lines and a folded corner.
const std::vector<unsigned char>& NotesGlyph();
// The date button's: a calendar leaf.
const std::vector<unsigned char>& CalendarGlyph();
