#pragma once
// TQRPrinterSettings: where and how a form-based report prints (TQuickRep::PrinterSettings).
// A plain value; the printer itself is the printing layer's (ReportPrinter.h).
// Thread rule: a plain value; any thread.

enum class TQRBin { First, Upper, Lower, Middle, Manual, Auto };
enum class TQRDuplex { None, Horizontal, Vertical };
enum class TQRPrinterChoice { Default, Yes, No };  // left to the printer, or forced

struct TQRPrinterSettings {
  int Copies = 1;
  TQRBin OutputBin = TQRBin::First;
  TQRDuplex Duplex = TQRDuplex::None;
  int FirstPage = 0;  // 0 and 0: every page
  int LastPage = 0;
  int CustomBinCode = 0;  // 0: none
  int CustomPaperCode = 0;
  bool UseMetafile = false;
  TQRPrinterChoice Quality = TQRPrinterChoice::Default;
  TQRPrinterChoice Collate = TQRPrinterChoice::Default;
  TQRPrinterChoice Color = TQRPrinterChoice::Default;
};
