// A label sizes itself to its caption: it grows away from the side it is aligned to, never
// shrinks below the bounds it was given, and follows a font its form takes later.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <cstdlib>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

namespace {

constexpr const char16_t* kLong = u"Busqueda Incremental por Valor";

class LabelSizeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    form.setBounds(0, 0, 400, 200);
    form.setFontName(u"MS Sans Serif");
    form.setFontHeight(-11);
  }

  TLabel* place(const char16_t* caption, TAlignment alignment, bool autoSize, bool wrap) {
    auto* label = new TLabel(&form);
    label->setBounds(100, 20, 40, 13);
    label->setAlignment(alignment);
    label->setAutoSize(autoSize);
    label->setWordWrap(wrap);
    label->setCaption(caption);
    label->setParent(&form);
    form.Handle();
    return label;
  }

  // The caption's width in the label's font.
  static int captionWidth(const TLabel& label) {
    return label.widget()->fontMetrics().horizontalAdvance(
        static_cast<QLabel*>(label.widget())->text());
  }

  TForm form{nullptr};
};

TEST_F(LabelSizeTest, ALabelGrowsAwayFromItsAlignedSide) {
  const struct {
    const char* name;
    const char16_t* caption;
    TAlignment alignment;
    bool autoSize;
    const char* keeps;  // "bounds", "left", "right" or "centre"
  } cases[] = {
      {"a short caption keeps the bounds", u"Campo", TAlignment::taLeftJustify, true, "bounds"},
      {"left-aligned grows to the right", kLong, TAlignment::taLeftJustify, true, "left"},
      {"right-aligned grows to the left", kLong, TAlignment::taRightJustify, true, "right"},
      {"centred grows both ways", kLong, TAlignment::taCenter, true, "centre"},
      {"without AutoSize the bounds stay", kLong, TAlignment::taLeftJustify, false, "bounds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLabel* label = place(c.caption, c.alignment, c.autoSize, false);
    const QRect shown = label->widget()->geometry();
    const std::string keeps = c.keeps;
    if (keeps == "bounds") {
      EXPECT_EQ(shown, QRect(100, 20, 40, 13));
    } else {
      EXPECT_GE(shown.width(), captionWidth(*label));
      EXPECT_EQ(shown.top(), 20);
      EXPECT_GE(shown.height(), 13);
      if (keeps == "left") {
        EXPECT_EQ(shown.left(), 100);
      }
      if (keeps == "right") {
        EXPECT_EQ(shown.left() + shown.width(), 140);
      }
      if (keeps == "centre") {
        EXPECT_LE(std::abs(shown.center().x() - QRect(100, 20, 40, 13).center().x()), 1);
      }
    }
    EXPECT_EQ(QRect(label->Left(), label->Top(), label->Width(), label->Height()),
              QRect(100, 20, 40, 13))
        << "the model keeps the bounds set";
    delete label;
  }
}

TEST_F(LabelSizeTest, AWrappingLabelKeepsItsWidthAndGrowsInHeight) {
  TLabel* label = place(kLong, TAlignment::taLeftJustify, true, true);
  const QRect shown = label->widget()->geometry();
  EXPECT_EQ(shown.left(), 100);
  EXPECT_EQ(shown.width(), 40);
  EXPECT_GT(shown.height(), 2 * label->widget()->fontMetrics().height() - 1);
}

TEST_F(LabelSizeTest, TheSizeFollowsTheCaptionAndTheFormsFont) {
  TLabel* label = place(kLong, TAlignment::taLeftJustify, true, false);
  const int grown = label->widget()->width();
  EXPECT_GE(grown, captionWidth(*label));

  form.setFontHeight(-16);
  EXPECT_GT(label->widget()->width(), grown) << "a larger font from the form";
  EXPECT_GE(label->widget()->width(), captionWidth(*label));

  label->setCaption(u"Sí");
  EXPECT_EQ(label->widget()->x(), 100);
  EXPECT_EQ(label->widget()->width(), 40) << "a short caption again: the width set";
  EXPECT_GE(label->widget()->height(), label->widget()->fontMetrics().height());
}

}  // namespace
