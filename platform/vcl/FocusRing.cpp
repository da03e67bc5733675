#include "platform/vcl/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/vcl/WidgetBinding.h"

namespace {

constexpr int kRingWidth = 2;

// Drawn over the border of the widget it lies in; clicks go through to that widget.
class FocusRing : public QWidget {
 public:
  explicit FocusRing(QWidget* target) : QWidget(target) {
    setObjectName(QStringLiteral("yvclFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    cover();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) cover();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(parentWidget()->palette().color(QPalette::Highlight), kRingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const qreal half = kRingWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
  }

 private:
  void cover() {
    setGeometry(parentWidget()->rect());
    raise();
  }
};

// Whether `widget` is a control's widget or lies in one within the same window.
bool belongsToControls(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (ControlOfWidget(w)) return true;
    if (w->isWindow()) return false;
  }
  return false;
}

class FocusFollower;

// The follower of the current QApplication, or null. A plain pointer, so that no
// destructor of its own runs out of order when the library unloads; the follower clears it.
FocusFollower* follower = nullptr;

// Child of the QApplication: goes with it, or earlier through StopFollowingFocus.
class FocusFollower : public QObject {
 public:
  explicit FocusFollower(QApplication* app) : QObject(app) {
    connect(app, &QApplication::focusChanged, this, &FocusFollower::focusChanged);
  }
  ~FocusFollower() override {
    delete ring_;
    follower = nullptr;
  }

 private:
  void focusChanged(QWidget*, QWidget* now) {
    delete ring_;
    if (!now || !belongsToControls(now)) return;
    ring_ = new FocusRing(now);
    ring_->show();
  }

  QPointer<FocusRing> ring_;  // child of the focused widget; goes with it
};

}  // namespace

void FollowFocusWithRing() {
  if (follower) return;
  follower = new FocusFollower(qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void StopFollowingFocus() noexcept { delete follower; }
