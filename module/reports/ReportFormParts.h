#pragma once
// How the report forms build their resource in code: each part is made owned by the form,
// named, placed on its band at its design frame (millimetres) and returned for its own
// settings.
// Ownership: every part returned is owned by `form`; the pointers stay valid for its life.
// Thread rule: user-interface thread only.

#include <optional>

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"

class TQRLabel;

// A font of a report part, regular unless told.
ReportFont PartFont(const char* family, double points, bool bold = false, bool italic = false);

// A band of `report` of the given kind and height.
template <class Band = TQRBand>
Band* AddBand(TComponent* form, TQuickRep* report, const char16_t* name, TQRBandType type,
              double height) {
  auto* band = new Band(form);
  band->setName(UnicodeString(name));
  band->BandType = type;
  band->Height = height;
  band->setReport(report);
  return band;
}

// A component of kind T on `band`, with its frame.
template <class T>
T* AddPart(TComponent* form, TQRBand* band, const char16_t* name, double left, double top,
           double width, double height, std::optional<ReportFont> font = std::nullopt) {
  auto* part = new T(form);
  part->setName(UnicodeString(name));
  part->setBounds(left, top, width, height);
  part->Font = std::move(font);
  part->setParentBand(band);
  return part;
}

// A label with its caption.
TQRLabel* AddLabel(TComponent* form, TQRBand* band, const char16_t* name, const char16_t* caption,
                   double left, double top, double width, double height,
                   std::optional<ReportFont> font);
