// What the widgets look like: a colour reaching the screen exactly, button glyphs with
// their disabled picture, flat buttons and hints, and the focus ring on every control
// that takes the keyboard.
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <vector>

#include "ActiveForm.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

namespace {

// A PNG of 16 × 16 pictures side by side, each filled with its colour.
std::vector<unsigned char> Strip(const std::vector<QColor>& colours) {
  // Two colours give a picture 32 wide and 16 high: the first fills x 0 to 15, the second x 16 to
  // 31.
  QImage image(16 * static_cast<int>(colours.size()), 16, QImage::Format_ARGB32);
  for (size_t i = 0; i < colours.size(); ++i) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) image.setPixelColor(16 * static_cast<int>(i) + x, y, colours[i]);
  }
  QByteArray bytes;
  // PNG is lossless, so tests can compare colours exactly after decoding.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The middle pixel lies clear of frames and edges; in a 16 × 16 picture it is (8, 8).
QColor CentreOf(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The form is a member, so controls local to a test are destroyed before it, and those made with
// `new` are given it as owner.
class AppearanceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  TForm form{nullptr};
};

// Alignment is judged from the painted result, not from a property: the test finds the outermost
// columns with ink and compares the gaps left on each side.
TEST_F(AppearanceTest, ALabelsTextTakesItsColourStyleAndAlignment) {
  const struct {
    const char* name;
    TAlignment alignment;
    bool bold;
  } cases[] = {
      {"left, plain", TAlignment::taLeftJustify, false},
      {"centred, bold italic", TAlignment::taCenter, true},
      {"right", TAlignment::taRightJustify, false},
  };
  form.setBounds(0, 0, 300, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Local to the loop, so each case's label is gone before the next one is painted.
    TLabel label(nullptr);
    label.setBounds(10, 10, 200, 20);
    label.setCaption(u"by Tesmira");
    label.setFontName(u"Arial");
    label.setFontHeight(-12);
    label.setFontColor(clNavy);
    label.setAlignment(c.alignment);
    label.setFontBold(c.bold);
    label.setFontItalic(c.bold);
    label.setParent(&form);
    form.Handle();
    EXPECT_EQ(label.widget()->font().bold(), c.bold);
    EXPECT_EQ(label.widget()->font().italic(), c.bold);
    // Where the navy ink lies across the label's width.
    const QImage image = label.widget()->grab().toImage();
    // The start values lie outside the image on opposite sides, so the first ink found replaces
    // both. If there is none, `last` stays -1 and the assertion below stops the test.
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor ink = image.pixelColor(x, y);
        // A range, not an exact match, because smoothed glyph edges mix navy with the background.
        // A light background fails on red and green, as do the paler edge pixels.
        if (ink.blue() > 60 && ink.red() < 40 && ink.green() < 40) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    ASSERT_GE(last, 0) << "no navy ink";
    const int leftGap = first;
    // In an image 200 wide, ink up to column 199 leaves a right gap of 0. The tolerance of 4
    // allows for the space that letters carry at their sides.
    const int rightGap = image.width() - 1 - last;
    switch (c.alignment) {
      case TAlignment::taLeftJustify:
        EXPECT_LT(leftGap, 4);
        break;
      case TAlignment::taCenter:
        EXPECT_NEAR(leftGap, rightGap, 4);
        break;
      case TAlignment::taRightJustify:
        EXPECT_LT(rightGap, 4);
        break;
    }
  }
}

TEST_F(AppearanceTest, TheColourReachesTheScreenExactly) {
  // All three bytes are equal, 0xE9 or 233, so the result does not depend on the order of red and
  // blue.
  const TColor grey = 15329769;  // 0xE9E9E9
  const QColor expected(233, 233, 233);
  TEdit edit(nullptr);
  edit.setColor(grey);
  edit.setParent(&form);
  TPanel panel(nullptr);
  panel.setBounds(0, 40, 100, 40);
  panel.setColor(grey);
  panel.setParent(&form);
  form.setBounds(0, 0, 200, 100);
  form.Handle();
  // An edit paints its field with the Base role and a panel its surface with Window, so the same
  // colour has to arrive in different roles.
  EXPECT_EQ(edit.widget()->palette().color(QPalette::Base), expected);
  EXPECT_EQ(panel.widget()->palette().color(QPalette::Window), expected);
  // The palette alone does not prove what is painted, so the rendered pixels are read too. The
  // edit is empty and has no text at its centre.
  EXPECT_EQ(CentreOf(edit.widget()->grab()), expected);
  EXPECT_EQ(CentreOf(panel.widget()->grab()), expected);
}

// A glyph strip holds its pictures side by side: the first is the normal look and the second, if
// there is one, the disabled look.
TEST_F(AppearanceTest, AGlyphOfTwoPicturesGivesTheDisabledLook) {
  struct Case {
    const char* name;
    std::vector<QColor> pictures;
    bool disabledIsBlue;
  };
  const Case cases[] = {{"two pictures", {Qt::red, Qt::blue}, true},
                        {"one picture", {Qt::red}, false}};
  auto* speed = new TSpeedButton(&form);
  speed->setParent(&form);
  auto* bit = new TBitBtn(&form);
  bit->setParent(&form);
  // The widgets exist before any glyph is set, so each setter has to update a live button.
  form.Handle();
  auto* tool = qobject_cast<QToolButton*>(speed->widget());
  auto* push = qobject_cast<QPushButton*>(bit->widget());
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.pictures.size());
    // The number of pictures is set along with each strip, since the second case goes back from 2
    // to 1.
    speed->setNumGlyphs(count);
    speed->setGlyph(Strip(c.pictures));
    bit->setNumGlyphs(count);
    bit->setGlyph(Strip(c.pictures));
    const std::pair<const char*, QIcon> icons[] = {{"speed button", tool->icon()},
                                                   {"bitmap button", push->icon()}};
    for (const auto& [kind, icon] : icons) {
      SCOPED_TRACE(std::string(c.name) + ", " + kind);
      EXPECT_EQ(CentreOf(icon.pixmap(QSize(16, 16), QIcon::Normal)), QColor(Qt::red));
      // The comparison yields a bool to be matched: with two pictures the centre must be blue,
      // with one it only must not be.
      EXPECT_EQ(CentreOf(icon.pixmap(QSize(16, 16), QIcon::Disabled)) == QColor(Qt::blue),
                c.disabledIsBlue);
    }
    // A strip 32 wide must still give an icon of 16, or both pictures would show at once.
    EXPECT_EQ(tool->iconSize(), QSize(16, 16));
    EXPECT_EQ(push->iconSize(), QSize(16, 16));
  }
  // The number of pictures is capped at 4, so 9 is stored as 4.
  speed->setNumGlyphs(9);
  EXPECT_EQ(speed->NumGlyphs(), 4);
}

TEST_F(AppearanceTest, AFlatSpeedButtonShowsItsHintAsTooltip) {
  auto* speed = new TSpeedButton(&form);
  speed->setFlat(true);
  speed->setHint(u"Buscar empleado");
  speed->setParent(&form);
  form.Handle();
  auto* button = qobject_cast<QToolButton*>(speed->widget());
  // Auto-raise is Qt's flat look: the frame shows only under the mouse.
  EXPECT_TRUE(button->autoRaise());
  EXPECT_EQ(button->toolTip(), "Buscar empleado");
}

// The ring is a child widget that goes to whichever control has the focus. The test moves the
// focus through four kinds of control and looks for the ring by its object name and by its painted
// edge.
TEST_F(AppearanceTest, TheControlWithTheFocusShowsTheRing) {
  form.setBounds(0, 0, 300, 260);
  auto* edit = new TEdit(&form);
  edit->setBounds(10, 10, 120, 21);
  edit->setParent(&form);
  auto* combo = new TComboBox(&form);
  combo->setBounds(10, 40, 120, 21);
  combo->setParent(&form);
  auto* button = new TButton(&form);
  button->setBounds(10, 70, 75, 25);
  button->setParent(&form);
  auto* group = new TRadioGroup(&form);
  group->setBounds(10, 110, 150, 80);
  TStringList items;
  items.Add(u"Empleados");
  items.Add(u"Familiares");
  group->setItems(items);
  group->setItemIndex(0);
  group->setParent(&form);
  // Qt reports a focus widget only while a window is active.
  ShowActive(form);
  struct Case {
    const char* name;
    std::function<QWidget*()> focused;
  };
  const Case cases[] = {
      {"edit", [&] { return edit->widget(); }},
      {"combo box", [&] { return combo->widget(); }},
      {"button", [&] { return button->widget(); }},
      {"radio group", [&] { return group->widget()->findChildren<QRadioButton*>()[0]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* target = c.focused();
    target->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), target);
    // Limited to direct children, so a ring on a nested widget is not taken for the target's own.
    auto* ring = target->findChild<QWidget*>("yvclFocusRing", Qt::FindDirectChildrenOnly);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), target->rect());
    const QImage shot = target->grab().toImage();
    const QColor highlight = target->palette().color(QPalette::Highlight);
    // The ring covers the whole widget, so its line runs along the outer edge. A shot of 120 × 21
    // is read at (0, 10) on the left and at (60, 20) on the bottom.
    EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), highlight);
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 1), highlight);
  }
  // One ring: the controls that lost the focus have none.
  EXPECT_EQ(edit->widget()->findChild<QWidget*>("yvclFocusRing"), nullptr);
}

}  // namespace
