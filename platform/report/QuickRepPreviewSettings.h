#pragma once
// TQRPreviewSettings: how a form-based report's preview window opens
// (TQuickRep::PreviewInitialState and its neighbours). A plain value.
// Thread rule: a plain value; any thread.

enum class TQRWindowState { Normal, Minimized, Maximized };
enum class TQRZoomState { ZoomToFit, ZoomToWidth, ZoomOther };
enum class TQRSaveFormat { Native, Pdf, Text, Html, Csv };

struct TQRPreviewSettings {
  TQRWindowState InitialState = TQRWindowState::Normal;
  int Left = 0;  // screen pixels, from the top-left corner of the screen
  int Top = 0;
  int Width = 500;
  int Height = 500;
  TQRZoomState DefaultZoom = TQRZoomState::ZoomToFit;
  TQRSaveFormat DefaultSaveFormat = TQRSaveFormat::Native;  // the engine's own format
};
