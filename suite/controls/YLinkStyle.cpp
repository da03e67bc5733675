/*
 * Changes the cursor, font and palette of linked controls' widgets, and undoes this for controls
 * that leave the list. setLinked() treats the widgets that exist, while Filter treats later ones
 * as they are polished. Both work on the same linked_ vector, which the filter holds by reference,
 * so a new list reaches it without reinstalling.
 */
#include "suite/controls/YLinkStyle.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"

namespace {

void ShowAsLink(QWidget& widget) {
  widget.setCursor(Qt::PointingHandCursor);
  QFont font = widget.font();
  font.setUnderline(true);
  widget.setFont(font);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
  widget.setPalette(palette);
}

void ShowPlain(QWidget& widget) {
  widget.unsetCursor();
  QFont font = widget.font();
  font.setUnderline(false);
  widget.setFont(font);
  QPalette palette = widget.palette();
  // ShowAsLink() has overwritten the widget's text colour, so the plain one is read from the
  // application's palette.
  palette.setColor(QPalette::WindowText,
                   QApplication::palette(&widget).color(QPalette::WindowText));
  widget.setPalette(palette);
}

}  // namespace

// Styles a linked control's widget when Qt polishes it, before it is first shown.
class YLinkStyle::Filter : public QObject {
 public:
  explicit Filter(const std::vector<TControl*>& linked) : linked_(linked) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Polish || !watched->isWidgetType()) return false;
    for (const TControl* control : linked_)
      if (control->widget() == watched) ShowAsLink(*static_cast<QWidget*>(watched));
    // False lets the polish event go on to the widget.
    return false;
  }

 private:
  const std::vector<TControl*>& linked_;
};

YLinkStyle::YLinkStyle() = default;

YLinkStyle::~YLinkStyle() { setLinked({}); }

void YLinkStyle::setLinked(const std::vector<TControl*>& controls) {
  for (TControl* control : linked_)
    if (control->widget() && std::find(controls.begin(), controls.end(), control) == controls.end())
      ShowPlain(*control->widget());
  linked_ = controls;
  if (linked_.empty()) {
    // Destroying a QObject also takes it off the application's list of event filters.
    filter_.reset();
    return;
  }
  if (!filter_) {
    App().Initialize();
    filter_ = std::make_unique<Filter>(linked_);
    qApp->installEventFilter(filter_.get());
  }
  // Controls that were linked already pass through here again without harm: the Link colour that
  // is copied is itself left unchanged.
  for (TControl* control : linked_)
    if (control->widget()) ShowAsLink(*control->widget());
}

// Only addresses are compared, as the control may be partly destroyed.
void YLinkStyle::forget(const TComponent* control) noexcept {
  std::erase_if(linked_, [control](const TControl* c) { return c == control; });
}

bool YLinkStyle::isLinked(const TControl* control) const noexcept {
  return std::find(linked_.begin(), linked_.end(), control) != linked_.end();
}
