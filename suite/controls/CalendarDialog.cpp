/*
 * Shows a modal calendar for a TDateTime and writes the chosen day back. The value becomes a QDate
 * by counting days from the epoch and returns the same way, so a time of day is lost on
 * acceptance.
 */
#include "suite/controls/CalendarDialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QLocale>
#include <cmath>

#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ControlTexts.h"
#include "suite/controls/DialogFrame.h"

namespace {

// Day 0 of TDateTime.
const QDate kEpoch(1899, 12, 30);

// floor drops the time: 2.75 gives day 2, which is 1 January 1900.
QDate toQDate(TDateTime value) { return kEpoch.addDays(static_cast<qint64>(std::floor(value))); }
TDateTime fromQDate(const QDate& date) { return static_cast<TDateTime>(kEpoch.daysTo(date)); }

}  // namespace

bool RunCalendarDialog(TDateTime& date) {
  App().Initialize();
  QDialog dialog(QApplication::activeWindow());
  PrepareDialog(dialog, "CalendarDialog", controltexts::DateDialogTitle());
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName(QStringLiteral("calendario"));
  calendar->setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setSelectedDate(toQDate(date));
  const DialogFrame frame = FrameDialog(dialog, calendar);
  QObject::connect(frame.accept, &QPushButton::clicked, &dialog, &QDialog::accept);
  // Qt emits activated for Enter as well as for a double click, so both accept the day.
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  // Cancelling returns before the assignment, so the caller's value keeps its time too.
  if (dialog.exec() != QDialog::Accepted) return false;
  date = fromQDate(calendar->selectedDate());
  return true;
}
