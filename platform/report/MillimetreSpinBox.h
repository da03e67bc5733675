#pragma once
// Private to the report engine: a box of millimetres that shows and reads its number by the
// process's format settings (FormatSettings: "10,0" with the Colombian decimal comma), never
// by Qt's locale or the C library's. The box groups no thousands, so a typed "." or "," can
// only be the decimal mark: either is taken as it and shown as the settings' separator, and
// "12.5" reads 12,5 mm whatever the settings. Other characters, a second mark, more decimals
// than the box has and values above its maximum are refused as they are typed.
// Thread rule: user-interface thread.

#include <QDoubleSpinBox>
#include <QString>

// `value` with `decimals` decimals, the settings' decimal separator and no grouping.
QString MillimetreText(double value, int decimals);

class MillimetreSpinBox : public QDoubleSpinBox {
 public:
  explicit MillimetreSpinBox(QWidget* parent);  // `parent` owns the box

  QValidator::State validate(QString& text, int& position) const override;
  // Leaves an unfinished text as it is, so that the box falls back to its last value.
  void fixup(QString& text) const override;
  double valueFromText(const QString& text) const override;
  QString textFromValue(double value) const override;
};
