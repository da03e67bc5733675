#include "suite/controls/YNavegador.h"

#include <QToolButton>
#include <QWidget>
#include <array>

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ControlTexts.h"

namespace {

// This count needs nbRefresh to stay the last enumerator, with values running from 0 without gaps.
constexpr int kButtonCount = static_cast<int>(TNavigateBtn::nbRefresh) + 1;
// Keep these in the order of the enumerators. A name too many does not compile, but one too few
// leaves a null pointer at the end.
constexpr std::array<const char*, kButtonCount> kButtonObjectNames{
    "nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
    "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};

TNavigateBtn buttonAt(int index) { return static_cast<TNavigateBtn>(index); }

// The row of buttons; the navigator places, enables and labels them on every change.
class NavigatorWidget : public Bound<QWidget> {
 public:
  NavigatorWidget(TYNavegador* navigator, QWidget* parent)
      : Bound<QWidget>(navigator, parent), navigator_(navigator) {}

  QToolButton* makeButton(int i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(kButtonObjectNames[static_cast<size_t>(i)]));
    button->setText(toQString(controltexts::NavigatorButtonGlyph(i)));
    button->setAccessibleName(toQString(controltexts::NavigatorButtonName(i)));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, i] { navigator_->BtnClick(buttonAt(i)); });
    button->show();
    return button;
  }

  void sync() {
    const TNavButtonSet& shown = navigator_->VisibleButtons();
    const int count = static_cast<int>(shown.size());
    const TStringList& hints = navigator_->Hints();
    int placed = 0;
    int left = 0;
    for (int i = 0; i < kButtonCount; ++i) {
      QToolButton*& button = buttons_[static_cast<size_t>(i)];
      // Only the buttons shown exist, so that assistive technology offers no other.
      if (!shown.contains(buttonAt(i))) {
        delete button;
        button = nullptr;
        continue;
      }
      if (!button) button = makeButton(i);
      ++placed;
      const int right = navigator_->Width() * placed / count;
      button->setGeometry(left, 0, right - left, navigator_->Height());
      left = right;
      button->setAutoRaise(navigator_->Flat());
      button->setEnabled(navigator_->ButtonEnabled(buttonAt(i)));
      button->setToolTip(i < hints.Count() ? toQString(hints[i]) : QString());
    }
  }

 private:
  TYNavegador* navigator_;
  // Children of this widget; null for the buttons not shown.
  std::array<QToolButton*, kButtonCount> buttons_{};
};

}  // namespace

TYNavegador::TYNavegador(TComponent* owner) : TWinControl(owner) {
  for (int i = 0; i < kButtonCount; ++i) {
    visibleButtons_.insert(buttonAt(i));
    hints_.Add(controltexts::NavigatorButtonName(i));
  }
  // The default width gives each of the ten buttons 24 pixels.
  setBounds(0, 0, 240, 25);
}

TYNavegador::~TYNavegador() = default;

void TYNavegador::setDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  // The source is watched so that Notification() can tell when it goes away and refresh the
  // buttons.
  watch_.watch(source);
  TDataLink::setDataSource(source);
  changed();
}

void TYNavegador::Notification(TComponent* component, bool removing) {
  TWinControl::Notification(component, removing);
  if (!watch_.gone(component, removing)) return;
  changed();
}

void TYNavegador::setVisibleButtons(const TNavButtonSet& buttons) {
  visibleButtons_ = buttons;
  changed();
}

void TYNavegador::setFlat(bool flat) {
  flat_ = flat;
  changed();
}

void TYNavegador::setHints(const TStringList& hints) {
  hints_.Assign(hints);
  changed();
}

bool TYNavegador::ButtonEnabled(TNavigateBtn button) const {
  const TDataSet* dataSet = DataSet();
  if (!TDataLink::Active() || !dataSet) return false;
  const TDataSetState state = dataSet->State();
  const bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
  // First and Prior follow Bof, Next and Last follow Eof. On an open, empty dataset that is not
  // being edited, Insert and Refresh are enabled while Edit and Delete are not. Delete stays
  // enabled during an edit; Post and Cancel need one.
  switch (button) {
    case TNavigateBtn::nbFirst:
    case TNavigateBtn::nbPrior:
      return !dataSet->Bof();
    case TNavigateBtn::nbNext:
    case TNavigateBtn::nbLast:
      return !dataSet->Eof();
    case TNavigateBtn::nbInsert:
    case TNavigateBtn::nbRefresh:
      return !editing;
    case TNavigateBtn::nbEdit:
      return !editing && !dataSet->IsEmpty();
    case TNavigateBtn::nbDelete:
      return !dataSet->IsEmpty();
    case TNavigateBtn::nbPost:
    case TNavigateBtn::nbCancel:
      return editing;
  }
  return false;
}

void TYNavegador::BtnClick(TNavigateBtn button) {
  // act() dereferences DataSet() without a test of its own and relies on this check, which also
  // covers direct calls and a state that changed after the buttons were last drawn.
  if (!ButtonEnabled(button)) return;
  // Qt does not support exceptions passing through its signal delivery, so they end here.
  try {
    act(button);
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

void TYNavegador::act(TNavigateBtn button) {
  TDataSet& dataSet = *DataSet();
  switch (button) {
    case TNavigateBtn::nbFirst:
      dataSet.First();
      break;
    case TNavigateBtn::nbPrior:
      dataSet.Prior();
      break;
    case TNavigateBtn::nbNext:
      dataSet.Next();
      break;
    case TNavigateBtn::nbLast:
      dataSet.Last();
      break;
    case TNavigateBtn::nbInsert:
      dataSet.Insert();
      break;
    case TNavigateBtn::nbDelete:
      // A declined confirmation leaves the dataset untouched.
      if (Confirm(controltexts::ConfirmDelete())) dataSet.Delete();
      break;
    case TNavigateBtn::nbEdit:
      dataSet.Edit();
      break;
    case TNavigateBtn::nbPost:
      dataSet.Post();
      break;
    case TNavigateBtn::nbCancel:
      dataSet.Cancel();
      break;
    case TNavigateBtn::nbRefresh:
      dataSet.Refresh();
      break;
  }
}

QWidget* TYNavegador::createWidget(QWidget* container) {
  return new NavigatorWidget(this, container);
}

void TYNavegador::syncWidget() {
  TWinControl::syncWidget();
  // The cast holds because createWidget() makes no other type of widget.
  auto* row = static_cast<NavigatorWidget*>(widget());
  if (AccessibleName().isEmpty()) row->setAccessibleName(toQString(Name()));
  row->sync();
}
