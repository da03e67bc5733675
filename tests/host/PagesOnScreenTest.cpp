// The plan window's two pages as the window system shows them: screenshots kept after the
// run (YANUVA_TEST_ARTEFACTS) and every control of the record form at its bounds (a label
// at least as large, grown from its left side to hold its caption).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <filesystem>
#include <string>

#include "tests/host/ClerkSession.h"

namespace {

using PagesOnScreen = ClerkSession;

// Whether `image` holds more than one colour: a blank capture holds one.
bool HasContent(const QImage& image) {
  // Each pixel is compared with the top left one and the first that differs ends the search, so a
  // blank image is the slowest case.
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

TEST_F(PagesOnScreen, BothPagesAreCapturedAsPngFiles) {
  const std::filesystem::path folder = YANUVA_TEST_ARTEFACTS;
  // Missing parent folders are created too, and a folder left by an earlier run is no error.
  std::filesystem::create_directories(folder);
  for (const char* sheet : {"TbShtGrd", "TbShtFrm"}) {
    SCOPED_TRACE(sheet);
    ASSERT_NO_FATAL_FAILURE(showPage(sheet));
    // The platform is part of the name, as in host-e2e-xcb-TbShtGrd.png, so offscreen and X server
    // runs do not overwrite each other's captures.
    const std::string file =
        (folder /
         ("host-e2e-" + QGuiApplication::platformName().toStdString() + "-" + sheet + ".png"))
            .string();
    const QPixmap shot = window_->dockedWindow()->grab();
    ASSERT_TRUE(shot.save(QString::fromStdString(file), "PNG")) << file;
    // The file is read back from disk, so the size and content checks cover what was really
    // written and not just the pixmap in memory.
    const QImage saved(QString::fromStdString(file));
    EXPECT_EQ(saved.size(), shot.size()) << file;
    EXPECT_TRUE(HasContent(saved)) << file << " is blank";
  }
}

TEST_F(PagesOnScreen, TheLookUpButtonsShowTheirMagnifier) {
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  // These are the four look-up buttons of the record form; their places are in kRecordForm below.
  for (const char* name : {"YPFCodEmpl", "YPField1", "YPField2", "YPField3"}) {
    SCOPED_TRACE(name);
    QWidget* button = widget(name);
    ASSERT_NE(button, nullptr);
    // The check asks only for a second colour in the capture. The picture itself is not compared,
    // so a change of icon needs no change here.
    EXPECT_TRUE(HasContent(button->grab().toImage())) << "the button shows nothing";
  }
}

// A control of the record form: its Name, its parent's and its bounds in that parent.
struct Placed {
  const char* name;
  const char* parent;
  int left, top, width, height;
};

// Bounds count from the direct parent's corner. LblNroCont at 16, 8 in Panel1, itself at 3, 3 in
// ScBFrm, lies at 19, 11 on the scrolled area. Moving a panel therefore changes its own row and
// none of its children's.
const Placed kRecordForm[] = {
    {"Panel1", "ScBFrm", 3, 3, 683, 62},        {"LblNroCont", "Panel1", 16, 8, 64, 14},
    {"DBEdtNroCont", "Panel1", 16, 24, 76, 22}, {"YNotas1", "Panel1", 94, 23, 24, 24},
    {"LblCodEmpl", "Panel1", 118, 8, 63, 14},   {"DBEdtCodEmpl", "Panel1", 118, 24, 65, 22},
    {"Label3", "Panel1", 184, 8, 43, 14},       {"DBEdtDtfNmbEmpl", "Panel1", 184, 24, 154, 22},
    {"Label4", "Panel1", 338, 8, 44, 14},       {"DBEdtDtfApeEmpl", "Panel1", 338, 24, 154, 22},
    {"Label5", "Panel1", 492, 8, 58, 14},       {"DBEdtDtfCodInte", "Panel1", 492, 24, 64, 22},
    {"YPFCodEmpl", "Panel1", 557, 23, 24, 24},  {"Label1", "Panel1", 585, 8, 53, 14},
    {"DBEdit1", "Panel1", 582, 24, 66, 22},     {"GroupBox1", "ScBFrm", 24, 68, 535, 79},
    {"Label2", "GroupBox1", 8, 16, 63, 14},     {"DBEdit2", "GroupBox1", 8, 32, 72, 22},
    {"Label12", "GroupBox1", 86, 16, 43, 14},   {"DBEdit8", "GroupBox1", 80, 32, 159, 22},
    {"Label13", "GroupBox1", 243, 16, 44, 14},  {"DBEdit9", "GroupBox1", 240, 32, 152, 22},
    {"YPField1", "GroupBox1", 392, 32, 24, 24}, {"RadioGroup1", "GroupBox1", 426, 10, 102, 63},
    {"Label7", "ScBFrm", 576, 86, 72, 14},      {"DBEdit4", "ScBFrm", 576, 102, 74, 22},
    {"YsFecha1", "ScBFrm", 649, 101, 24, 24},   {"GroupBox2", "ScBFrm", 24, 154, 425, 66},
    {"Label8", "GroupBox2", 8, 15, 63, 14},     {"DBEdit5", "GroupBox2", 8, 32, 72, 22},
    {"Label10", "GroupBox2", 85, 16, 43, 14},   {"DBEdit10", "GroupBox2", 81, 32, 158, 22},
    {"Label11", "GroupBox2", 241, 16, 44, 14},  {"DBEdit11", "GroupBox2", 240, 32, 152, 22},
    {"YPField2", "GroupBox2", 393, 31, 24, 24}, {"GroupBox4", "ScBFrm", 464, 154, 132, 65},
    {"DBEdit3", "GroupBox4", 15, 24, 103, 22},  {"Label6", "ScBFrm", 622, 168, 44, 14},
    {"DBEdit6", "ScBFrm", 622, 184, 44, 22},    {"GroupBox3", "ScBFrm", 24, 228, 425, 66},
    {"Label15", "GroupBox3", 16, 16, 33, 14},   {"DBEdit7", "GroupBox3", 16, 32, 41, 22},
    {"Label17", "GroupBox3", 62, 16, 37, 14},   {"DBEdit12", "GroupBox3", 59, 32, 244, 22},
    {"YPField3", "GroupBox3", 302, 31, 24, 24}, {"GroupBox5", "ScBFrm", 464, 228, 132, 66},
    {"DBEdit13", "GroupBox5", 15, 32, 103, 22},
};

TEST_F(PagesOnScreen, EveryRecordFormControlLiesAtItsBoundsInItsParent) {
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  QWidget* page = widget("TbShtFrm");
  for (const Placed& placed : kRecordForm) {
    SCOPED_TRACE(placed.name);
    QWidget* control = widget(placed.name);
    QWidget* parent = widget(placed.parent);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(parent, nullptr);
    // A scroll box holds its controls on the area it scrolls.
    if (auto* box = qobject_cast<QScrollArea*>(parent)) parent = box->widget();
    EXPECT_EQ(control->parentWidget(), parent);
    const QRect bounds(placed.left, placed.top, placed.width, placed.height);
    if (qobject_cast<QLabel*>(control)) {
      // A label holds its caption: it keeps its left side and top and may grow.
      EXPECT_EQ(control->geometry().topLeft(), bounds.topLeft());
      EXPECT_GE(control->width(), bounds.width());
      EXPECT_GE(control->height(), bounds.height());
    } else {
      EXPECT_EQ(control->geometry(), bounds);
    }
    EXPECT_TRUE(control->isVisibleTo(page));
  }
}

}  // namespace
