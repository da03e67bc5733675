#pragma once
// TQRPrintable: what every component placed on a band of a form-based report has: its
// frame in millimetres from the band's top-left corner, its font (none of its own: the
// report's), its alignment and background. toObject gives the engine's object
// (ReportTemplate.h).
// Ownership: owned by the form; the band is borrowed (setParentBand joins its list) and
// freeing either unlinks the other.
// Thread rule: user-interface thread only.

#include <optional>
#include <string>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/Component.h"

class TQRBand;
class TQuickRep;

class YREPORT_EXPORT TQRPrintable : public TComponent {
 public:
  explicit TQRPrintable(TComponent* owner);
  ~TQRPrintable() override;

  TQRBand* ParentBand() const noexcept { return parentBand_; }
  void setParentBand(TQRBand* band);

  // Sets the frame at once, in millimetres.
  void setBounds(double left, double top, double width, double height) noexcept;

  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  std::optional<ReportFont> Font;  // empty: the report's font
  ReportHAlign Alignment = ReportHAlign::Left;
  bool Transparent = false;  // false: the background is filled with Color
  TColor Color = clWhite;
  ReportFrame Frame;

  // The engine's object for this component on a band of `report`.
  ReportObject toObject(const TQuickRep& report) const;

 protected:
  // Fills in what is particular to the kind; `object` already holds the frame, font,
  // alignment and background.
  virtual void describe(ReportObject& object, const TQuickRep& report) const = 0;

  // `text` as an engine text that prints exactly so, also when it holds brackets.
  static std::string literalText(const UnicodeString& text);

 private:
  friend class TQRBand;
  TQRBand* parentBand_ = nullptr;
};
