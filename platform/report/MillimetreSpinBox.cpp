#include "platform/report/MillimetreSpinBox.h"

#include <string>

#include "platform/db/FormatFloat.h"
#include "platform/report/ReportPrintDrawing.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

QChar DecimalSeparator() { return QChar(FormatSettings().DecimalSeparator); }

bool IsDecimalMark(QChar c) { return c == u'.' || c == u',' || c == DecimalSeparator(); }

}  // namespace

QString MillimetreText(double value, int decimals) {
  std::u16string picture = u"0";
  if (decimals > 0) picture += u"." + std::u16string(static_cast<size_t>(decimals), u'0');
  return ReportPrintString(FormatFloat(UnicodeString(picture), value));
}

MillimetreSpinBox::MillimetreSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QValidator::State MillimetreSpinBox::validate(QString& text, int& /*position*/) const {
  bool digits = false;
  int decimalsTyped = -1;  // none until the decimal mark
  for (QChar& c : text) {
    if (IsDecimalMark(c)) {
      if (decimalsTyped >= 0) return QValidator::Invalid;
      c = DecimalSeparator();
      decimalsTyped = 0;
    } else if (c >= u'0' && c <= u'9') {
      digits = true;
      if (decimalsTyped >= 0 && ++decimalsTyped > decimals()) return QValidator::Invalid;
    } else {
      return QValidator::Invalid;
    }
  }
  if (!digits || decimalsTyped == 0) return QValidator::Intermediate;
  const double value = valueFromText(text);
  if (value > maximum()) return QValidator::Invalid;
  return value < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

void MillimetreSpinBox::fixup(QString& /*text*/) const {}

double MillimetreSpinBox::valueFromText(const QString& text) const {
  std::u16string number;
  for (const QChar c : text)
    number += IsDecimalMark(c) ? DecimalSeparator().unicode() : c.unicode();
  double value = 0;
  return TryStrToFloat(UnicodeString(number), value) ? value : this->value();
}

QString MillimetreSpinBox::textFromValue(double value) const {
  return MillimetreText(value, decimals());
}
