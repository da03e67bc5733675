#pragma once
// Private to the windowing library: the icon a button shows for its glyph. The image data
// (any format Qt reads) holds NumGlyphs pictures of equal width side by side: the normal
// one, the disabled one, the one while pressed (Qt buttons have no such state, it is not
// shown) and the one while the button stays down. With one picture Qt greys the disabled
// look itself. Data Qt cannot read gives no icon.
// Thread rule: user-interface thread only.

#include <vector>

class QAbstractButton;

// Gives `button` the icon, at the size of one picture (no icon for data Qt cannot read);
// returns whether it has one. Requires: 1 <= numGlyphs <= 4.
bool ShowButtonGlyph(QAbstractButton* button, const std::vector<unsigned char>& data,
                     int numGlyphs);
