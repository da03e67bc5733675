#include "platform/vcl/ClickableLabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "platform/vcl/Label.h"
#include "platform/vcl/WidgetBinding.h"

namespace {

class ClickableLabelAccessible : public QAccessibleWidget {
 public:
  ClickableLabelAccessible(QLabel* widget, TLabel* label)
      : QAccessibleWidget(widget, QAccessible::Link), label_(label) {}

  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && own.isEmpty())
      return static_cast<const QLabel*>(widget())->text();
    return own;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) RunUserAction([this] { label_->Click(); });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TLabel* label_;  // the widget's model, which outlives the widget and so this interface
};

QAccessibleInterface* ClickableLabels(const QString& className, QObject* object) {
  if (className != QLatin1String("QLabel") || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QLabel*>(object);
  auto* label = dynamic_cast<TLabel*>(ControlOfWidget(widget));
  if (!label || !label->OnClick) return nullptr;
  return new ClickableLabelAccessible(widget, label);
}

}  // namespace

void InstallClickableLabelAccessibility() {
  static bool installed = false;
  if (installed) return;
  QAccessible::installFactory(&ClickableLabels);
  installed = true;
}
