#include "suite/controls/YDatasetLogDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/DialogNames.h"
#include "suite/controls/RecordToolTexts.h"
#include "suite/controls/YDatasetLog.h"

namespace texts = recordtooltexts;

void ShowHistoryDialog(const TYDatasetLog& log) {
  const std::vector<YHistoryEntry> entries = log.history();
  App().Initialize();
  const UnicodeString title = log.Titulo().isEmpty() ? texts::HistoryTitle() : log.Titulo();
  QDialog dialog;
  Named(&dialog, "DlgHistorial", title);
  dialog.setWindowTitle(toQString(title));
  dialog.resize(640, 420);

  auto* layout = new QVBoxLayout(&dialog);
  auto* list = Named(new QTreeWidget, "LvwHistorial", title);
  list->setHeaderLabels(QStringList{toQString(texts::TimeHeader()), toQString(texts::UserHeader()),
                                    toQString(texts::ChangeHeader()),
                                    toQString(texts::FieldsHeader())});
  list->setRootIsDecorated(false);
  list->header()->setStretchLastSection(true);
  for (const YHistoryEntry& entry : entries)
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{
        toQString(DateTimeToStr(entry.time)), toQString(entry.user),
        toQString(texts::ChangeKindName(entry.kind)), toQString(log.fieldLines(entry))}));
  // The moment, the user and the kind shown whole; the fields take the rest.
  for (int column = 0; column < 3; ++column) list->resizeColumnToContents(column);
  layout->addWidget(list, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* close =
      Named(new QPushButton(toQString(texts::CloseCaption())), "BtnCerrar", texts::CloseCaption());
  buttons->addWidget(close);
  layout->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
}
