/*
 * Lets the user edit query-by-example criteria in a modal grid. Each criterion becomes a row of
 * widgets, and accepting copies the rows into a working copy that buildCondition checks. Only when
 * the check passes does the dialog close and the copy replace the caller's criteria.
 */
#include "suite/controls/QbeCriteriaDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ControlTexts.h"
#include "suite/controls/DialogFrame.h"

namespace {

// Relies on StartsWith being the last operator; one added after it would not be offered.
constexpr int kOperatorCount = static_cast<int>(TQbeOperator::StartsWith) + 1;

struct CriterionRow {
  QComboBox* op;
  QLineEdit* value;
};

}  // namespace

bool RunQbeCriteriaDialog(TYQbeCriteria& criteria) {
  App().Initialize();
  QDialog dialog(QApplication::activeWindow());
  PrepareDialog(dialog, "QbeCriteriaDialog", controltexts::QbeDialogTitle());

  auto* fields = new QWidget;
  auto* grid = new QGridLayout(fields);
  grid->addWidget(new QLabel(toQString(controltexts::QbeFieldHeader())), 0, 0);
  grid->addWidget(new QLabel(toQString(controltexts::QbeOperatorHeader())), 0, 1);
  grid->addWidget(new QLabel(toQString(controltexts::QbeValueHeader())), 0, 2);
  std::vector<CriterionRow> rows;
  for (const TQbeCriterion& c : criteria.Items()) {
    const int line = static_cast<int>(rows.size()) + 1;
    const QString label = toQString(c.label);
    const QString field = toQString(c.fieldName);
    auto* op = new QComboBox;
    op->setObjectName(QStringLiteral("operador_") + field);
    op->setAccessibleName(toQString(controltexts::QbeOperatorHeader()) + QLatin1Char(' ') + label);
    for (int i = 0; i < kOperatorCount; ++i) {
      if (!TYQbeCriteria::Applies(static_cast<TQbeOperator>(i), c.type)) continue;
      // The operator's number is stored as item data because skipped operators shift the
      // positions: if 1 does not apply, operator 2 sits at position 1.
      op->addItem(toQString(controltexts::QbeOperatorCaption(i)), i);
    }
    // findData gives -1 when the stored operator does not apply to the type; max then selects the
    // first one offered.
    op->setCurrentIndex(std::max(op->findData(static_cast<int>(c.op)), 0));
    auto* value = new QLineEdit(toQString(c.value));
    value->setObjectName(QStringLiteral("valor_") + field);
    value->setAccessibleName(label);
    grid->addWidget(new QLabel(label), line, 0);
    grid->addWidget(op, line, 1);
    grid->addWidget(value, line, 2);
    rows.push_back({op, value});
  }
  auto* scroll = new QScrollArea;
  // The scroll area takes ownership of the widget, whose layout has to be set before this call.
  scroll->setWidget(fields);
  scroll->setWidgetResizable(true);

  const DialogFrame frame = FrameDialog(dialog, scroll);

  TYQbeCriteria entered = criteria;
  QObject::connect(frame.accept, &QPushButton::clicked, &dialog, [&] {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Rows were added in the order of Items(), so the same index joins a row to its criterion.
      TQbeCriterion& c = entered.Items()[i];
      c.op = static_cast<TQbeOperator>(rows[i].op->currentData().toInt());
      c.value = fromQString(rows[i].value->text());
    }
    try {
      // Called for its check: it throws on a refused entry, which skips accept() and leaves the
      // dialog open. The next click copies every row again.
      entered.buildCondition();
      dialog.accept();
    } catch (const std::exception& error) {
      // Handled here because an exception must not leave a slot and pass through Qt's event loop.
      Application->HandleException(error);
    }
  });

  if (dialog.exec() != QDialog::Accepted) return false;
  criteria = entered;
  return true;
}
