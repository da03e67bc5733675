#pragma once
// Drives a modal dialog from a test: `open` shows it (and blocks in its event loop);
// `inside` then runs on the dialog, found as the application's active modal widget, and
// the dialog is closed. A dialog nobody closes fails the test instead of hanging it: a
// watchdog, alive only while `open` runs, closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

template <typename Open, typename Inside>
void WithModalDialog(Open&& open, Inside&& inside) {
  bool ran = false;
  QTimer driver;
  driver.setSingleShot(true);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    inside(*dialog);
    ran = true;
    if (QApplication::activeModalWidget() == dialog) dialog->close();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "the dialog stayed open";
    while (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  driver.start(0);
  watchdog.start(60000);
  open();
  EXPECT_TRUE(ran) << "no modal dialog was shown";
}

// Runs `action`, which must open no modal dialog: one that opens fails the test and is
// closed at once.
template <typename Action>
void WithoutModalDialog(Action&& action) {
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [] {
    while (QWidget* dialog = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a modal dialog was shown";
      dialog->close();
    }
  });
  closer.start(0);
  action();
}

// The child of `parent` named `name`, or a test failure.
template <class W>
W* Child(const QWidget& parent, const char* name) {
  W* child = parent.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}
