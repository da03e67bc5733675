#include "tests/host/CutTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <utility>

namespace {

// The text as drawn: accelerator marks gone, "&&" a plain ampersand.
QString Drawn(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QString NameOf(const QWidget& widget) {
  QString name = widget.objectName();
  for (const QWidget* w = widget.parentWidget(); name.isEmpty() && w; w = w->parentWidget())
    if (!w->objectName().isEmpty()) name = w->objectName() + "/" + widget.metaObject()->className();
  return name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name;
}

class Walk {
 public:
  explicit Walk(bool cells) : cells_(cells) {}

  void visit(const QWidget& widget) {
    if (!widget.isVisible()) return;
    measure(widget);
    for (const QObject* child : widget.children())
      if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow()) visit(*w);
    overlaps(widget);
  }

  std::vector<std::string> cut;

 private:
  void fits(const QWidget& widget, const QString& text, int needs, int has) {
    if (needs <= has) return;
    cut.push_back(QStringLiteral("%1: «%2» needs %3 px, has %4")
                      .arg(NameOf(widget), text)
                      .arg(needs)
                      .arg(has)
                      .toStdString());
  }

  void measure(const QWidget& widget) {
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
      if (label->text().isEmpty() || label->wordWrap()) return;
      const QString text = Drawn(label->text());
      const QRect room = label->contentsRect();
      fits(widget, text, metrics.horizontalAdvance(text), room.width());
      fits(widget, text + " (alto)", metrics.height(), room.height());
      if (const QWidget* parent = label->parentWidget();
          !parent->rect().contains(label->geometry()))
        fits(widget, text + " (fuera del padre)", label->geometry().right(), parent->width() - 1);
      return;
    }
    if (qobject_cast<const QRadioButton*>(&widget) || qobject_cast<const QCheckBox*>(&widget)) {
      const auto& button = static_cast<const QAbstractButton&>(widget);
      fits(widget, Drawn(button.text()), button.sizeHint().width(), button.width());
      return;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
      if (button->text().isEmpty()) return;
      // A tool button with a picture and no text beside it shows its text as a tip only.
      const auto* tool = qobject_cast<const QToolButton*>(button);
      if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return;
      const QString text = Drawn(button->text());
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      const int margin = 2 * widget.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget);
      fits(widget, text, metrics.horizontalAdvance(text) + icon + margin, button->width());
      return;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
      if (box->title().isEmpty()) return;
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.textAlignment = box->alignment();
      const QRect title =
          box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      const QString text = Drawn(box->title());
      fits(widget, text, metrics.horizontalAdvance(text), title.width());
      fits(widget, text + " (fuera del marco)", title.right(), box->width() - 1);
      return;
    }
    if (const auto* bar = qobject_cast<const QTabBar*>(&widget)) {
      for (int i = 0; i < bar->count(); ++i) {
        const QString text = Drawn(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        fits(widget, text, metrics.horizontalAdvance(text), tab.width());
        fits(widget, text + " (fuera de la barra)", tab.right(), bar->width() - 1);
      }
      return;
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
      if (header->orientation() != Qt::Horizontal || !header->model()) return;
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        fits(widget, text, header->sectionSizeHint(i), header->sectionSize(i));
      }
      return;
    }
    if (const auto* table = qobject_cast<const QTableView*>(&widget); table && cells_)
      measureCells(*table);
  }

  void measureCells(const QTableView& table) {
    const QAbstractItemModel* model = table.model();
    if (!model || model->rowCount() == 0) return;
    const QFontMetrics metrics = table.fontMetrics();
    const int margin =
        2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    const int first = table.rowAt(0);
    int last = table.rowAt(table.viewport()->height() - 1);
    if (last < 0) last = model->rowCount() - 1;
    for (int row = first; row >= 0 && row <= last; ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        const QString text = model->index(row, column).data().toString();
        fits(table, text, metrics.horizontalAdvance(text) + margin, table.columnWidth(column));
      }
    }
  }

  // The texts of two labels side by side must not cover each other once they have grown.
  void overlaps(const QWidget& parent) {
    std::vector<std::pair<const QLabel*, QRect>> texts;
    for (const QObject* child : parent.children()) {
      const auto* label = qobject_cast<const QLabel*>(child);
      if (!label || !label->isVisible() || label->text().isEmpty()) continue;
      const QFontMetrics metrics = label->fontMetrics();
      const QSize drawn(metrics.horizontalAdvance(Drawn(label->text())), metrics.height());
      const QRect inside = QStyle::alignedRect(label->layoutDirection(), label->alignment(), drawn,
                                               label->contentsRect());
      texts.emplace_back(label, inside.translated(label->pos()));
    }
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j)
        if (texts[i].second.intersects(texts[j].second))
          cut.push_back(QStringLiteral("%1 covers %2")
                            .arg(NameOf(*texts[i].first), NameOf(*texts[j].first))
                            .toStdString());
  }

  bool cells_;
};

}  // namespace

std::vector<std::string> CutTexts(const QWidget& root, bool cells) {
  Walk walk(cells);
  walk.visit(root);
  return walk.cut;
}
