// The data grid on a real in-memory dataset, shown offscreen: only the rows on screen are
// calculated, the current record and the current row follow each other, colours reach
// the model, editing writes through the fields, and the dataset's errors are shown once
// through the application's error display.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"
#include "suite/controls/YanuvaDBgrid.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/ColombianSettings.h"

namespace {

// Drives the grid from both sides and compares the two: dataset calls must show up in the Qt view
// and model, and view or model actions must show up in the dataset. Every test gets a fresh
// fixture whose hooks record calculations per ID and error messages, so that "once" can be checked
// by counting. Tests show and paint first, then act, then paint or process events again before
// they read the counts. IDs run from 1 to `kRows` in record order, so ID n is record n and model
// row n - 1.
constexpr int kRows = 300;

// ID integer, NOMBRE text, VALOR float and the calculated DOBLE (twice the ID) over 300
// rows, in a grid on a 400 × 300 form, with Colombian separators. `calculations` counts the
// calculations per ID; IDs from `failFrom` on raise "Fallo de cálculo" while calculated.
class GridTest : public ::testing::Test {
 protected:
  // gtest runs this before it constructs the first fixture, so the application is initialised
  // before the form and the grid, which are fixture members, are built.
  static void SetUpTestSuite() { App().Initialize(); }

  // The order matters: the fields exist before the data arrives, the counts are cleared once the
  // dataset is open, and the message hook is in place before the grid is bound.
  void SetUp() override {
    for (auto [name, type, size] : {std::tuple{u"ID", TFieldType::ftInteger, 0},
                                    std::tuple{u"NOMBRE", TFieldType::ftString, 20},
                                    std::tuple{u"VALOR", TFieldType::ftFloat, 0},
                                    std::tuple{u"DOBLE", TFieldType::ftInteger, 0}}) {
      auto* field = new TField(&owner, type, size);
      field->setFieldName(name);
      field->setDataSet(&ds);
    }
    // The packet below carries no DOBLE column; its value can come only from OnCalcFields.
    ds.FieldByName("DOBLE")->setFieldKind(TFieldKind::fkCalculated);
    ds.FieldByName("NOMBRE")->setDisplayLabel(u"Nombre");
    ds.OnCalcFields = [this](TDataSet& d) {
      const int id = d.FieldByName("ID")->AsInteger();
      // Counted before the throw, so a failed calculation leaves its mark in the counts too.
      ++calculations[id];
      if (id >= failFrom) throw Exception(u"Fallo de cálculo");
      d.FieldByName("DOBLE")->setAsInteger(id * 2);
    };
    // Values are laid out record by record in the order of these fields. Record 2 adds 2, "Fila 2"
    // and 3.0.
    packet.fields = {{"ID", TFieldType::ftInteger, 0, true},
                     {"NOMBRE", TFieldType::ftString, 20, false},
                     {"VALOR", TFieldType::ftFloat, 0, false}};
    for (int i = 1; i <= kRows; ++i)
      packet.values.insert(
          packet.values.end(),
          {Variant(int32_t(i)), Text(("Fila " + std::to_string(i)).c_str()), Variant(i * 1.5)});
    ds.setData(packet);
    source.setDataSet(&ds);
    // Forgets whatever opening the dataset calculated, so that a test sees only what the grid
    // causes.
    calculations.clear();

    // Collects the texts instead of showing them. The length of `messages` tells how often an
    // error was reported.
    Application->setExceptionDisplay(
        [this](const UnicodeString& message) { messages.push_back(message.toUtf8()); });
    form.setBounds(0, 0, 400, 300);
    grid.setName(u"GrdPrueba");
    grid.setBounds(0, 0, 400, 300);
    grid.setDataSource(&source);
    grid.setParent(&form);
  }

  // Both hooks are set outside the fixture and refer to it or to a test's locals, so they are
  // removed while those members still exist.
  void TearDown() override {
    Application->setExceptionDisplay({});
    SetDialogResponder({});
  }

  // Shows the form and paints the grid now; errors reported after the paint arrive.
  void show() {
    form.Show();
    paint();
  }
  void paint() {
    // Unlike update(), repaint() paints before it returns. The events processed afterwards deliver
    // what the paint has queued.
    view()->viewport()->repaint();
    QApplication::processEvents();
  }
  QTableView* view() const { return qobject_cast<QTableView*>(grid.widget()); }
  QAbstractItemModel* model() const { return view()->model(); }
  std::string cell(int row, int column) const {
    // Reads the display text, already formatted by the grid: VALOR of the first row is "1,5", with
    // the decimal comma.
    return model()->index(row, column).data().toString().toStdString();
  }
  // The IDs calculated since the last clear.
  std::set<int> calculated() const {
    std::set<int> ids;
    for (const auto& [id, count] : calculations) ids.insert(id);
    return ids;
  }
  // The IDs of the rows on screen other than the current record's.
  std::set<int> onScreenButCurrent() const {
    std::set<int> ids;
    const int first = grid.FirstVisibleRow();
    // Row is zero-based while ID and RecNo start at 1, hence the + 1. The current record is left
    // out because painting is expected not to calculate it.
    for (int row = first; row < first + grid.VisibleRowCount(); ++row)
      if (row + 1 != ds.RecNo()) ids.insert(row + 1);
    return ids;
  }

  // Declared first, so the separators are set before the other members are built and last until
  // those are destroyed.
  ColombianSettings settings;
  TComponent owner{nullptr};
  TClientDataSet ds{&owner};
  DataPacket packet;
  TDataSource source{nullptr};
  TForm form{nullptr};
  TYanuvaDBgrid grid{nullptr};
  std::map<int, int> calculations;
  // One past the last ID, so no calculation fails unless a test lowers it.
  int failFrom = kRows + 1;
  std::vector<std::string> messages;
};

// The second round enlarges a grid that has already been painted. The counts start again from
// zero, so all rows on screen, including those visible at the smaller height, are expected to be
// calculated once more and only once.
TEST_F(GridTest, ShowingTheGridCalculatesOnlyTheRowsOnScreenOnce) {
  for (int height : {120, 300}) {
    SCOPED_TRACE(height);
    calculations.clear();
    grid.setHeight(height);
    show();
    // A second paint without any change; a calculation repeated here would raise a count to 2.
    paint();
    // With no rows on screen both sets compared below would be empty and equal, so the test stops
    // here in that case.
    ASSERT_GT(grid.VisibleRowCount(), 2);
    EXPECT_LT(grid.VisibleRowCount(), 20);
    EXPECT_EQ(grid.FirstVisibleRow(), 0);
    EXPECT_EQ(calculated(), onScreenButCurrent());
    for (const auto& [id, count] : calculations) EXPECT_EQ(count, 1) << "ID " << id;
  }
}

TEST_F(GridTest, ScrollingCalculatesTheRowsThatComeIntoView) {
  show();
  calculations.clear();
  // The scroll bar counts in rows, not pixels: value 150 puts row 150 at the top. That row holds
  // ID 151, so its DOBLE is 302.
  view()->verticalScrollBar()->setValue(150);
  paint();
  EXPECT_EQ(grid.FirstVisibleRow(), 150);
  EXPECT_EQ(calculated(), onScreenButCurrent());
  EXPECT_EQ(cell(150, 3), "302");
  calculations.clear();
  paint();
  EXPECT_TRUE(calculations.empty()) << "a repaint calculates nothing again";
}

TEST_F(GridTest, TheCurrentRowFollowsTheDatasetAndScrollsIntoView) {
  show();
  // Record 120 is row 119, far below the first page, so the grid has to scroll. The two bounds
  // that follow say that 119 lies between the first visible row and the last.
  ds.setRecNo(120);
  paint();
  EXPECT_EQ(view()->currentIndex().row(), 119);
  EXPECT_LE(grid.FirstVisibleRow(), 119);
  EXPECT_GT(grid.FirstVisibleRow() + grid.VisibleRowCount(), 119);
  // The view's current index is read without a paint in between: it has to move with the dataset,
  // not with the next repaint.
  ds.Last();
  EXPECT_EQ(view()->currentIndex().row(), kRows - 1);
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  int from;
  // A predicate rather than a number, because where a page key lands depends on how many rows fit
  // on screen; `page` receives VisibleRowCount().
  std::function<bool(int recNo, int page)> expected;
};

TEST_F(GridTest, KeysAndClicksMoveTheCurrentRecord) {
  // The page keys get two rows of slack. With 9 visible rows, Page Down from 10 must reach at
  // least 17 and Page Up from 100 must reach 93 or less.
  const KeyCase cases[] = {
      {"down", Qt::Key_Down, 10, [](int r, int) { return r == 11; }},
      {"up", Qt::Key_Up, 10, [](int r, int) { return r == 9; }},
      {"home", Qt::Key_Home, 10, [](int r, int) { return r == 1; }},
      {"end", Qt::Key_End, 10, [](int r, int) { return r == kRows; }},
      {"page down", Qt::Key_PageDown, 10, [](int r, int page) { return r >= 10 + page - 2; }},
      {"page up", Qt::Key_PageUp, 100, [](int r, int page) { return r <= 100 - page + 2; }},
  };
  show();
  view()->setFocus();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each key starts from its own record, so a case does not depend on where the one before it
    // ended.
    ds.setRecNo(c.from);
    QTest::keyClick(view(), c.key);
    EXPECT_TRUE(c.expected(ds.RecNo(), grid.VisibleRowCount())) << "RecNo " << ds.RecNo();
    EXPECT_EQ(view()->currentIndex().row(), ds.RecNo() - 1);
  }
  // Back to the top, so that row 2 is on screen and has a rectangle to click. The rectangle is in
  // viewport coordinates, which is why the click goes to the viewport.
  ds.First();
  paint();
  const QRect third = view()->visualRect(model()->index(2, 1));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(ds.RecNo(), 3);
}

// Leaving a changed record makes the dataset post it. When BeforePost refuses, the view has
// already been asked for row 5, so the grid must return it to row 0 while the dataset keeps
// editing record 1 with the typed text intact.
TEST_F(GridTest, AMoveTheDatasetRefusesPutsTheRowBackAndIsShownOnce) {
  ds.BeforePost = [](TDataSet&) { throw Exception(u"Registro rechazado"); };
  show();
  ds.Edit();
  ds.FieldByName("NOMBRE")->setAsString(u"Cambiado");
  view()->setCurrentIndex(model()->index(5, 1));
  QApplication::processEvents();
  EXPECT_EQ(messages, std::vector<std::string>{"Registro rechazado"});
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(view()->currentIndex().row(), 0);
  EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), u"Cambiado");
}

TEST_F(GridTest, AlternatingColoursAndTheFocusColourReachTheModel) {
  // A TColor holds blue, green and red from the high byte to the low one. 0xE1FFFF is therefore
  // blue E1, green FF and red FF, which is QColor(0xFF, 0xFF, 0xE1) below.
  const TColor infoBack = 0xE1FFFF;
  grid.setColorFilaA(clWhite);
  grid.setColorFilaB(infoBack);
  grid.setColorFoco(clNavy);
  // With dgRowSelect the focus colour covers the whole current row, so columns 0 and 2 are both
  // navy.
  grid.setOptions({TDBGridOption::dgRowSelect, TDBGridOption::dgTitles});
  show();
  auto background = [this](int row, int column) {
    return model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  const QColor white(255, 255, 255), info(0xFF, 0xFF, 0xE1), navy(0, 0, 0x80);
  EXPECT_EQ(background(0, 0), navy) << "the current row";
  EXPECT_EQ(background(0, 2), navy);
  // Colour A goes to even zero-based rows and colour B to odd ones; the focus colour takes
  // precedence over both.
  EXPECT_EQ(background(1, 0), info);
  EXPECT_EQ(background(2, 0), white);
  EXPECT_EQ(background(3, 1), info);
  // Record 3 is row 2: it turns navy, and row 0 falls back to its own alternating colour.
  ds.setRecNo(3);
  EXPECT_EQ(background(0, 0), white);
  EXPECT_EQ(background(2, 0), navy);

  grid.setOptions({TDBGridOption::dgTitles});  // no row select: the current cell only
  view()->setCurrentIndex(model()->index(2, 1));
  EXPECT_EQ(background(2, 1), navy);
  EXPECT_EQ(background(2, 0), white);
  // clDefault means no colour of the grid's own: the model returns an invalid value instead of a
  // brush.
  grid.setColorFilaB(clDefault);
  EXPECT_FALSE(model()->index(1, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(GridTest, AnErrorOfTheCalculationWhilePaintingIsShownOnce) {
  // IDs 5 and up fail, so several rows fail within a single paint, and scrolling to row 40 brings
  // in more. All of them together may yield one message.
  failFrom = 5;
  show();
  paint();
  paint();
  view()->verticalScrollBar()->setValue(40);
  paint();
  EXPECT_EQ(messages, std::vector<std::string>{"Fallo de cálculo"});
  EXPECT_EQ(cell(2, 3), "6") << "rows before the failing one show";
  // Column 1 is NOMBRE, a stored field, yet it is blank as well: the failure empties the whole row
  // and not just the calculated cell.
  EXPECT_EQ(cell(45, 1), "") << "a row whose calculation failed shows nothing";
  // Bounds the attempts per record over all four paints, so a failing row is not calculated again
  // on every repaint.
  for (const auto& [id, count] : calculations) EXPECT_LE(count, 2) << "ID " << id;

  messages.clear();
  // Loading data again ends the silence: the same error counts as new for the new records.
  ds.setData(packet);
  paint();
  EXPECT_EQ(messages, std::vector<std::string>{"Fallo de cálculo"})
      << "new records: the error is shown again, once";
}

TEST_F(GridTest, ColumnsTitlesAndVisibleColumnsFollowTheDataset) {
  show();
  EXPECT_EQ(model()->columnCount(), 4) << "one default column per visible field";
  EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "Nombre");

  // The first explicit column replaces the four default ones. The collection ends up as VALOR, ID
  // (hidden), NOMBRE, so model column 1 is NOMBRE, the third entry.
  grid.Columns().Add(u"VALOR")->setTitle(u"Valor del plan");
  grid.Columns().Add(u"ID")->setVisible(false);
  grid.Columns().Add(u"NOMBRE");
  // NOMBRE was added without a title, so its heading comes from the field's label. Changing the
  // label on opening shows that the grid reads it again after a reopen.
  ds.AfterOpen = [](TDataSet& d) { d.FieldByName("NOMBRE")->setDisplayLabel(u"Nombres"); };
  ds.Close();
  EXPECT_EQ(model()->rowCount(), 0);
  ds.setData(packet);
  EXPECT_EQ(model()->rowCount(), kRows);
  const std::vector<TYGridVisibleColumn> shown = grid.visibleColumns();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, u"Valor del plan");
  EXPECT_EQ(shown[0].field, ds.FieldByName("VALOR"));
  EXPECT_EQ(shown[1].title, u"Nombres") << "the label set when the dataset opened";
  EXPECT_EQ(shown[1].field, ds.FieldByName("NOMBRE"));
  EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "Nombres");
  EXPECT_EQ(cell(0, 0), "1,5");
  EXPECT_EQ(cell(0, 1), "Fila 1");

  // Columns() counts hidden entries, so index 1 is ID here, whereas visible column 1 was NOMBRE.
  grid.Columns()[1]->setVisible(true);
  EXPECT_EQ(model()->columnCount(), 3);
  view()->horizontalHeader()->resizeSection(0, 150);
  EXPECT_EQ(grid.Columns()[0]->Width(), 150) << "the user's width is the column's";
}

// Columns without a width given take the larger of their field's display width and their
// title; a width given stays; TextColumnsFill spreads the text columns over the grid's
// width, following its size.
TEST_F(GridTest, ColumnsTakeTheirDisplayWidthOrTitleAndTextColumnsFillTheGrid) {
  ds.FieldByName("ID")->setDisplayLabel(u"Identificación del registro de la fila");
  show();
  QHeaderView* header = view()->horizontalHeader();
  const QFontMetrics metrics = view()->fontMetrics();
  EXPECT_GE(view()->columnWidth(0), header->sectionSizeHint(0)) << "a long title is whole";
  EXPECT_GE(view()->columnWidth(1),
            metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrst")))
      << "twenty characters of text";
  EXPECT_GE(view()->columnWidth(2), metrics.horizontalAdvance(QStringLiteral("0123456789")))
      << "ten digits of a number";
  const int name = view()->columnWidth(1);
  const int number = view()->columnWidth(2);
  EXPECT_EQ(grid.visibleColumns()[1].column->Width(), name) << "the width laid out";
  EXPECT_FALSE(grid.visibleColumns()[1].column->WidthAssigned());

  auto columnsWidth = [this] {
    int width = 0;
    for (int i = 0; i < model()->columnCount(); ++i) width += view()->columnWidth(i);
    return width;
  };
  grid.setWidth(700);
  QApplication::processEvents();
  grid.setTextColumnsFill(true);
  EXPECT_EQ(columnsWidth(), view()->viewport()->width()) << "the name takes the room left";
  EXPECT_GT(view()->columnWidth(1), name);
  EXPECT_EQ(view()->columnWidth(2), number) << "a number keeps its width";
  grid.setWidth(900);
  QApplication::processEvents();
  EXPECT_EQ(columnsWidth(), view()->viewport()->width()) << "and follows the grid's width";

  grid.Columns().Add(u"NOMBRE")->setWidth(30);
  grid.Columns().Add(u"VALOR");
  EXPECT_EQ(view()->columnWidth(0), 30) << "a width given is kept, filling or not";
  EXPECT_EQ(view()->columnWidth(1), number);
}

struct EditCase {
  const char* name;
  int column;
  const char* entry;
  bool editable;
  const char* message;  // null: accepted
  const char* shown;    // the cell afterwards
};

// Entries go straight to the model, as an editor would send them. Refusal must therefore come from
// the model and the field, even where the flags already say the cell cannot be edited.
TEST_F(GridTest, EditingWritesThroughTheFieldAndARefusedValueIsShownOnce) {
  const EditCase cases[] = {
      {"a text", 1, "Nuevo", true, nullptr, "Nuevo"},
      {"a number", 0, "77", true, nullptr, "77"},
      {"a letter for a number", 0, "abc", true, "'abc' no es un valor entero válido", "1"},
      {"a read-only column", 2, "9", false, nullptr, "1,5"},
      {"a calculated field", 3, "9", false, nullptr, "2"},
  };
  grid.Columns().Add(u"ID");
  grid.Columns().Add(u"NOMBRE");
  grid.Columns().Add(u"VALOR")->setReadOnly(true);
  grid.Columns().Add(u"DOBLE");
  show();
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case. That is why the ID reads "1" after "abc" is refused, and not the
    // "77" entered just before.
    ds.Cancel();
    messages.clear();
    const QModelIndex index = model()->index(0, c.column);
    EXPECT_EQ(bool(model()->flags(index) & Qt::ItemIsEditable), c.editable);
    model()->setData(index, QString::fromUtf8(c.entry));
    QApplication::processEvents();
    EXPECT_EQ(cell(0, c.column), c.shown);
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(messages.empty());
    }
    // The state depends on whether the cell is editable, not on whether the value was accepted:
    // the refused "abc" still leaves the dataset in edit mode.
    EXPECT_EQ(ds.State(), c.editable ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
  }

  ds.Cancel();
  grid.setOptions({TDBGridOption::dgTitles});
  EXPECT_FALSE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable)
      << "without dgEditing nothing is editable";
}

TEST_F(GridTest, ANewRecordIsTheLastRowUntilPostedOrCancelled) {
  show();
  // Rows 0 to 299 are the stored records, so the new one is row 300, equal to `kRows`, and is
  // marked "*" in the vertical header.
  ds.Append();
  EXPECT_EQ(model()->rowCount(), kRows + 1);
  EXPECT_EQ(view()->currentIndex().row(), kRows);
  EXPECT_EQ(model()->headerData(kRows, Qt::Vertical).toString(), "*");
  view()->setFocus();
  QTest::keyClick(view(), Qt::Key_Escape);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(model()->rowCount(), kRows);
}

struct DeleteCase {
  const char* name;
  TDBGridOptions options;
  bool answer;
  int recordsLeft;
  // The questions expected, in order; empty means that the user must not be asked at all.
  std::vector<std::string> asked;
};

TEST_F(GridTest, CtrlDeleteDeletesTheRecordAfterAskingWhenTold) {
  using enum TDBGridOption;
  // "without asking" answers no and still expects the deletion, which proves that no answer was
  // sought. "not editable" answers yes and expects neither a question nor a deletion.
  const DeleteCase cases[] = {
      {"confirmed", {dgEditing, dgConfirmDelete}, true, kRows - 1, {"¿Borrar el registro?"}},
      {"declined", {dgEditing, dgConfirmDelete}, false, kRows, {"¿Borrar el registro?"}},
      {"without asking", {dgEditing}, false, kRows - 1, {}},
      {"not editable", {dgConfirmDelete}, true, kRows, {}},
  };
  show();
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores all 300 records, since an earlier case may have deleted one.
    ds.setData(packet);
    std::vector<std::string> asked;
    // The responder refers to this round's `asked` and case, so each round installs a new one.
    SetDialogResponder([&](const UnicodeString& text) {
      asked.push_back(text.toUtf8());
      return c.answer;
    });
    grid.setOptions(c.options);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.RecordCount(), c.recordsLeft);
    EXPECT_EQ(model()->rowCount(), c.recordsLeft);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(GridTest, ADoubleClickRunsTheHandlerAndItsErrorIsShownAfterTheEvent) {
  int clicks = 0;
  grid.OnDblClick = [&](TComponent* sender) {
    EXPECT_EQ(sender, &grid);
    // Only the second double click fails. The exception must not pass through Qt's event handling,
    // so it is expected in `messages` and not at the mouseDClick call.
    if (++clicks == 2) throw Exception(u"No se puede abrir");
  };
  // Leaves out dgEditing, so the double click has no cell to edit and only the handler responds.
  grid.setOptions({TDBGridOption::dgTitles});
  show();
  const QPoint cell = view()->visualRect(model()->index(1, 1)).center();
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(messages, std::vector<std::string>{"No se puede abrir"});
}

TEST_F(GridTest, ADataSourceThatGoesAwayLeavesAnEmptyGrid) {
  // On the heap, so that it can be destroyed while the grid is still bound to it.
  auto* gone = new TDataSource(nullptr);
  gone->setDataSet(&ds);
  grid.setDataSource(gone);
  show();
  EXPECT_EQ(model()->rowCount(), kRows);
  delete gone;
  EXPECT_EQ(grid.DataSource(), nullptr);
  EXPECT_EQ(model()->rowCount(), 0);
  EXPECT_TRUE(grid.visibleColumns().empty());
  // Painting without a data source must also work; nothing is compared afterwards.
  paint();
}

TEST_F(GridTest, TheWidgetCarriesTheGridsNameAndAnAccessibleName) {
  show();
  EXPECT_EQ(view()->objectName(), "GrdPrueba");
  EXPECT_FALSE(view()->accessibleName().isEmpty());
}

}  // namespace

TEST_F(GridTest, WithoutDeclaredColumnsAFieldMarkedNotVisibleIsNotShown) {
  ds.FieldByName("VALOR")->setVisible(false);
  ds.Close();
  ds.setData(packet);
  show();
  std::vector<std::string> titles;
  for (const TYGridVisibleColumn& column : grid.visibleColumns())
    titles.push_back(column.title.toUtf8());
  EXPECT_EQ(titles, (std::vector<std::string>{"ID", "Nombre", "DOBLE"}));
  EXPECT_EQ(model()->columnCount(), 3);
}

// What the clerk made of the columns, in a grid that goes away and one made anew under the
// same key, as closing the program and opening it again does.
TEST_F(GridTest, TheUsersWidthsAndOrderAreRememberedUnderTheGridsKey) {
  auto titlesLeftToRight = [](const TYanuvaDBgrid& g) {
    const auto* table = qobject_cast<QTableView*>(g.widget());
    std::vector<std::string> titles;
    for (int visual = 0; visual < table->horizontalHeader()->count(); ++visual)
      titles.push_back(
          table->model()
              ->headerData(table->horizontalHeader()->logicalIndex(visual), Qt::Horizontal)
              .toString()
              .toStdString());
    return titles;
  };
  {
    TForm first(nullptr);
    first.setBounds(0, 0, 400, 300);
    TYanuvaDBgrid remembered(nullptr);
    remembered.setBounds(0, 0, 400, 300);
    remembered.setSettingsKey(u"Prueba/GrdRecordada");
    remembered.setDataSource(&source);
    remembered.setParent(&first);
    first.Show();
    auto* header = qobject_cast<QTableView*>(remembered.widget())->horizontalHeader();
    header->resizeSection(1, 140);  // Nombre
    header->moveSection(2, 0);      // VALOR to the left
    EXPECT_EQ(titlesLeftToRight(remembered),
              (std::vector<std::string>{"VALOR", "ID", "Nombre", "DOBLE"}));
  }

  grid.setSettingsKey(u"Prueba/GrdRecordada");
  show();
  EXPECT_EQ(titlesLeftToRight(grid), (std::vector<std::string>{"VALOR", "ID", "Nombre", "DOBLE"}));
  EXPECT_EQ(view()->columnWidth(1), 140);
  std::vector<std::string> shownTitles;
  for (const TYGridVisibleColumn& column : grid.visibleColumns())
    shownTitles.push_back(column.title.toUtf8());
  EXPECT_EQ(shownTitles, (std::vector<std::string>{"VALOR", "ID", "Nombre", "DOBLE"}))
      << "what the export writes, in the clerk's order";
  EXPECT_EQ(grid.visibleColumns()[2].column->Width(), 140) << "the width is the column's again";
  ds.Append();
  ds.Cancel();
  EXPECT_EQ(titlesLeftToRight(grid), (std::vector<std::string>{"VALOR", "ID", "Nombre", "DOBLE"}))
      << "the order outlives the rows being laid out anew";

  TYanuvaDBgrid other(nullptr);
  other.setSettingsKey(u"Otro/GrdRecordada");
  other.setDataSource(&source);
  other.setParent(&form);
  ASSERT_NE(other.widget(), nullptr);
  EXPECT_EQ(titlesLeftToRight(other), (std::vector<std::string>{"ID", "Nombre", "VALOR", "DOBLE"}))
      << "another program's grid keeps its own";
  EXPECT_NE(other.visibleColumns()[1].column->Width(), 140);
}
