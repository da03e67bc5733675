#pragma once
// TQRPage: the paper of a form-based report (TQuickRep::Page): its size, orientation,
// margins and columns, in millimetres. A plain value.
// Thread rule: a plain value; any thread.

enum class TQRPaperSize { Letter, Legal, A4, Custom };
enum class TQROrientation { poPortrait, poLandscape };
enum class TQRUnit { MM, Inches, Pixels, Characters, Native };

struct TQRPage {
  TQRPaperSize PaperSize = TQRPaperSize::Letter;
  double Width = 215.9;  // of the paper held upright, whatever the orientation
  double Length = 279.4;
  TQROrientation Orientation = TQROrientation::poPortrait;
  double LeftMargin = 10;
  double TopMargin = 10;
  double RightMargin = 10;
  double BottomMargin = 10;
  int Columns = 1;
  double ColumnSpace = 0;
  bool Continuous = false;  // continuous (fan-fold) paper
  TQRUnit Units = TQRUnit::MM;
  int Zoom = 100;  // percent, as designed
  bool SnapToGrid = true;
};
