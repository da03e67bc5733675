#pragma once
// For tests that send keys through Qt's focus and shortcut handling, which need the
// form's window shown and active (the offscreen platform activates windows too).

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "platform/vcl/Form.h"

inline void ShowActive(TForm& form) {
  form.Show();
  form.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
}
