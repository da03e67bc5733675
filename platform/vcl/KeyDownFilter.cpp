#include "platform/vcl/KeyDownFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <optional>

#include "platform/vcl/Keys.h"
#include "platform/vcl/WidgetBinding.h"
#include "platform/vcl/WinControl.h"

namespace {

std::optional<uint16_t> VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<uint16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return std::nullopt;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.insert(TShift::ssShift);
  if (modifiers & Qt::AltModifier) shift.insert(TShift::ssAlt);
  if (modifiers & Qt::ControlModifier) shift.insert(TShift::ssCtrl);
  return shift;
}

class KeyDownFilter : public QObject {
 public:
  KeyDownFilter(TWinControl& control, QWidget& widget) : QObject(&widget), control_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    // A key the focused widget left over comes to its parents too; it is not theirs.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != watched && static_cast<QWidget*>(watched)->isAncestorOf(focus))
      return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    const std::optional<uint16_t> key = VirtualKey(press->key());
    if (!key) return false;
    bool goOn = true;
    RunUserAction([&] { goOn = control_.KeyDown(*key, ShiftOf(press->modifiers())); });
    return !goOn;
  }

 private:
  TWinControl& control_;
};

}  // namespace

void FollowKeyDown(TWinControl& control, QWidget& widget) {
  widget.installEventFilter(new KeyDownFilter(control, widget));
}
