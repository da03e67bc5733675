#include "suite/controls/YGridView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <vector>

#include "platform/db/TField.h"
#include "platform/vcl/Application.h"
#include "suite/controls/GridColumnFit.h"
#include "suite/controls/YGridModel.h"
#include "suite/controls/YanuvaDBgrid.h"

// The false result lets a caller undo the view's half of a failed action, as currentChanged() does
// when the grid refuses a row.
template <typename Action>
bool YGridView::guarded(Action action) {
  try {
    action();
    return true;
  } catch (const std::exception&) {
    reportLater(std::current_exception());
    return false;
  }
}

YGridView::YGridView(TYanuvaDBgrid* grid, QWidget* parent)
    : Bound<QTableView>(grid, parent), grid_(grid), model_(new YGridModel(*grid, this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows as tall as a line of text, so that a screen shows many plans.
  verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) {
            if (!applyingWidths_) grid_->columnResized(column, width);
          });
  // The user may drag the columns into his own order, which the grid remembers.
  horizontalHeader()->setSectionsMovable(true);
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (!applyingWidths_) grid_->columnsMoved(visualOrder());
  });
  connect(qApp, &QApplication::focusChanged, this, &YGridView::focusMoved);
  reload();
}

YGridView::~YGridView() { disconnect(qApp, nullptr, this, nullptr); }

void YGridView::reload() {
  model_->reload();
  layoutColumns();
  // The clerk's order of the columns, as he left it.
  QHeaderView* header = horizontalHeader();
  const std::vector<int> order = grid_->visualOrder();
  applyingWidths_ = true;
  for (int visual = 0; visual < static_cast<int>(order.size()); ++visual) {
    const int from = header->visualIndex(order[static_cast<size_t>(visual)]);
    if (from != visual) header->moveSection(from, visual);
  }
  applyingWidths_ = false;
  followCurrent();
}

namespace {

bool isText(const TField* field) {
  return field && (field->DataType() == TFieldType::ftString ||
                   field->DataType() == TFieldType::ftFixedChar);
}

}  // namespace

void YGridView::layoutColumns() {
  const auto& columns = grid_->shownColumns();
  std::vector<GridColumnFit> fit;
  fit.reserve(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    const TYGridColumn& column = *columns[i];
    const int index = static_cast<int>(i);
    const bool given = column.WidthAssigned();
    fit.push_back({given ? column.Width() : defaultWidth(index), titleWidth(index),
                   grid_->TextColumnsFill() && !given && isText(column.Field())});
  }
  filledFor_ = viewport()->width();
  const std::vector<int> widths = FitGridColumns(fit, filledFor_);
  applyingWidths_ = true;
  for (size_t i = 0; i < columns.size(); ++i) {
    setColumnWidth(static_cast<int>(i), widths[i]);
    if (!columns[i]->WidthAssigned()) columns[i]->widthFromLayout(widths[i]);
  }
  applyingWidths_ = false;
}

int YGridView::titleWidth(int column) const {
  if (!grid_->Options().contains(TDBGridOption::dgTitles)) return 0;
  return horizontalHeader()->sectionSizeHint(column);
}

int YGridView::defaultWidth(int column) const {
  const TField* field = grid_->shownColumns()[static_cast<size_t>(column)]->Field();
  if (!field) return std::max(titleWidth(column), 64);
  // An average character: the mean advance of the small letters for a text, of the digits
  // for a number or a date.
  const QFontMetrics cells(font());
  const QString sample =
      isText(field) ? QStringLiteral("abcdefghijklmnopqrstuvwxyz") : QStringLiteral("0123456789");
  const double average = static_cast<double>(cells.horizontalAdvance(sample)) / sample.size();
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return std::max(qRound(field->DisplayWidth() * average) + 2 * margin + 1, titleWidth(column));
}

bool YGridView::viewportEvent(QEvent* event) {
  const bool handled = QTableView::viewportEvent(event);
  // The text columns follow the room they fill.
  if (event->type() == QEvent::Resize && grid_->TextColumnsFill() &&
      viewport()->width() != filledFor_)
    layoutColumns();
  return handled;
}

void YGridView::applyOptions() {
  const TDBGridOptions& options = grid_->Options();
  auto has = [&options](TDBGridOption option) { return options.contains(option); };
  EditTriggers triggers = NoEditTriggers;
  if (has(TDBGridOption::dgEditing)) {
    triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    if (has(TDBGridOption::dgAlwaysShowEditor)) triggers |= CurrentChanged | SelectedClicked;
  }
  setEditTriggers(triggers);
  horizontalHeader()->setVisible(has(TDBGridOption::dgTitles));
  verticalHeader()->setVisible(has(TDBGridOption::dgIndicator));
  horizontalHeader()->setSectionResizeMode(
      has(TDBGridOption::dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
  // Qt has one switch for the lines of both directions, so either option shows both.
  setShowGrid(has(TDBGridOption::dgColLines) || has(TDBGridOption::dgRowLines));
  setTabKeyNavigation(has(TDBGridOption::dgTabs));
  setSelectionBehavior(has(TDBGridOption::dgRowSelect) ? SelectRows : SelectItems);

  QPalette colours = palette();
  // The default highlight is read from the application's palette, because the view's own may still
  // hold a ColorFoco set by an earlier call.
  const QPalette standard = QApplication::palette(this);
  colours.setColor(QPalette::Active, QPalette::Highlight,
                   grid_->ColorFoco() == clDefault
                       ? standard.color(QPalette::Active, QPalette::Highlight)
                       : GridColor(grid_->ColorFoco()));
  if (has(TDBGridOption::dgAlwaysShowSelection)) {
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
  } else {
    // An item view without the focus paints with the inactive colours, so base and text here make
    // the selected cell look like its neighbours.
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Inactive, QPalette::Text));
  }
  setPalette(colours);
  viewport()->update();
}

void YGridView::followCurrent() {
  const int row = grid_->currentRow();
  // setCurrentIndex() runs currentChanged() before it returns; the flag stops that call from
  // sending the row back to the grid as a user's move.
  following_ = true;
  if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
    setCurrentIndex(QModelIndex());
  } else {
    // The user's column is kept across record moves. It falls back to 0 when there was no current
    // cell (column -1) or the column no longer exists.
    int column = currentIndex().column();
    if (column < 0 || column >= model_->columnCount()) column = 0;
    const QModelIndex index = model_->index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
  }
  following_ = false;
}

void YGridView::reportLater(std::exception_ptr error) {
  if (reportPending_) return;
  reportPending_ = true;
  // The view is the timer's context object, so destroying the view also drops a waiting report.
  // The flag is cleared before the error is shown, so that an error raised while the message is
  // open can be queued in its turn.
  QTimer::singleShot(0, this, [this, error] {
    reportPending_ = false;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Application->HandleException(e);
    }
  });
}

std::vector<int> YGridView::visualOrder() const {
  std::vector<int> order;
  const QHeaderView* header = horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual)
    order.push_back(header->logicalIndex(visual));
  return order;
}

int YGridView::firstVisibleRow() const {
  if (model_->rowCount() == 0) return -1;
  return rowAt(0);
}

int YGridView::visibleRowCount() const {
  const int first = firstVisibleRow();
  if (first < 0) return 0;
  // rowAt() gives -1 below the last row, which means that the rows end inside the viewport, so the
  // last row counts as visible. A partly shown row counts too: first 10 and last 29 give 20.
  int last = rowAt(viewport()->height() - 1);
  if (last < 0) last = model_->rowCount() - 1;
  return last - first + 1;
}

void YGridView::setFirstVisibleRow(int row) {
  if (model_->rowCount() == 0 || model_->columnCount() == 0) return;
  // The scroll range follows a reload only once the rows are laid out.
  executeDelayedItemsLayout();
  const int across = horizontalScrollBar()->value();
  scrollTo(model_->index(std::clamp(row, 0, model_->rowCount() - 1), 0), PositionAtTop);
  horizontalScrollBar()->setValue(across);
}

void YGridView::paintEvent(QPaintEvent* event) {
  grid_->ensureWindow();
  QTableView::paintEvent(event);
}

void YGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Comparing rows also filters out moves along the same record, which change just the column.
  if (following_ || !current.isValid() || current.row() == grid_->currentRow()) return;
  const int row = current.row();
  // A refused move (the record being left could not be posted) puts the row back.
  if (!guarded([this, row] { grid_->chooseRow(row); }))
    QTimer::singleShot(0, this, [this] { followCurrent(); });
}

QModelIndex YGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // Qt's plain Home and End stay within the row; here they go to the first and last record in the
  // same column, so End in 50 rows gives row 49. With Ctrl the base class decides. max() covers
  // the column -1 of a view without a current cell.
  const bool homeOrEnd = action == MoveHome || action == MoveEnd;
  if (homeOrEnd && !(modifiers & Qt::ControlModifier) && model_->rowCount() > 0) {
    const int row = action == MoveHome ? 0 : model_->rowCount() - 1;
    return model_->index(row, std::max(currentIndex().column(), 0));
  }
  return QTableView::moveCursor(action, modifiers);
}

void YGridView::keyPressEvent(QKeyEvent* event) {
  // While a cell editor is open, Escape and Ctrl+Delete must not cancel or delete the whole
  // record, so these shortcuts apply outside editing.
  if (state() != EditingState) {
    if (event->key() == Qt::Key_Escape) {
      guarded([this] { grid_->cancelRecord(); });
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
      guarded([this] { grid_->deleteRecord(); });
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void YGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  guarded([this] { grid_->DblClick(); });
}

void YGridView::focusMoved(QWidget* from, QWidget* to) {
  // A cell editor is a descendant of the view, so focus passing between the grid and its editor is
  // not leaving. A null widget, as when no widget of the application has the focus, counts as
  // outside.
  auto inside = [this](const QWidget* widget) {
    return widget && (widget == this || isAncestorOf(widget));
  };
  if (inside(from) && !inside(to)) guarded([this] { grid_->leftGrid(); });
}
