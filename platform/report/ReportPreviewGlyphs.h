#pragma once
// Private to the report engine: the pictures of the preview's tools. Each tool takes the
// icon of the desktop's theme by its freedesktop name; where the theme has none (no theme
// at all on the offscreen platform or a bare X server) a glyph of our own stands in,
// drawn in code at whatever size the tool bar asks, in the palette's text colour (greyed
// when the tool is disabled).
// Thread rule: user-interface thread.

#include <QIcon>

enum class PreviewGlyph {
  Print,
  Open,
  Save,
  Export,
  QuickExport,
  ZoomIn,
  ZoomOut,
  Zoom100,
  PageWidth,
  WholePage,
  Find,
  Outline,
  PageSetup,
  Tools,
  Edit,
  First,
  Prior,
  Next,
  Last,
  Close,
};

// The theme's icon `themeName`, or `glyph` drawn by us when the theme has none.
QIcon ReportPreviewIcon(const char* themeName, PreviewGlyph glyph);
// Our own glyph alone, whatever the theme holds.
QIcon ReportPreviewGlyphIcon(PreviewGlyph glyph);
