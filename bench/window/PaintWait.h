#pragma once
// PaintWait: runs the event loop until a paint has been reported, or a time limit passes.
// A paint is reported through painted() (connect a signal to it) or seen on a widget it
// watches. Thread rule: user-interface thread only; requires a QApplication.

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

class PaintWait : public QObject {
 public:
  PaintWait();

  // Reports every paint of `widget` from now on, while both exist.
  void watch(QWidget& widget);
  void painted();
  // Forgets the paints reported so far.
  void reset() noexcept { painted_ = false; }
  // Runs the event loop until a paint is reported (returns at once when one was since the
  // last reset() or wait()); whether one came within `limit`.
  bool wait(std::chrono::milliseconds limit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QEventLoop loop_;
  QTimer limit_;
  bool painted_ = false;
};
