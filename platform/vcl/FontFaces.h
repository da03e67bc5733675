#pragma once
// Private to the windowing library: the installed faces that stand in for the Windows
// fonts the forms and reports name. Each one is the installed face whose measures come
// closest to the named font at the sizes the forms use:
//   "MS Sans Serif" (8 points, 11 pixels: a 13-pixel line, about 5 pixels a lower-case
//     letter) is FreeSans (fonts-freefont-ttf): the captions the forms were laid out for
//     come out 0 to 2 pixels wider in it, against 1 to 4 in Liberation Sans, 5 to 18 in
//     DejaVu Sans and 1 to 11 in Noto Sans;
//   "Arial", "Times New Roman" and "Courier New" are the Liberation faces
//     (fonts-liberation), made to the same measures.
// Thread rule: user-interface thread only.

// Registers the faces with Qt's font matching; once per process, later calls do nothing.
// Requires: a QGuiApplication.
void InstallFontFaces();
