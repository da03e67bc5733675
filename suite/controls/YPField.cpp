#include "suite/controls/YPField.h"

#include <QWidget>

#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/MagnifierGlyph.h"
#include "suite/controls/RecordToolTexts.h"

TYPField::TYPField(TComponent* owner) : TSpeedButton(owner) {
  setFlat(true);
  setGlyph(Glyph());
  setNumGlyphs(NumGlyphs());
}

TYPField::~TYPField() = default;

const std::vector<unsigned char>& TYPField::Glyph() {
  // Drawn on the first call and shared by all the buttons.
  static const std::vector<unsigned char> glyph = DrawMagnifierGlyph();
  return glyph;
}

void TYPField::Click() {
  // Only the owner's direct components are searched. If none is a connection the click still runs
  // with RemoteServer null, and the next click searches again.
  if (!RemoteServer() && Owner()) {
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
      if (auto* connection = dynamic_cast<TRemoteConnection*>(Owner()->Components(i))) {
        setRemoteServer(connection);
        break;
      }
    }
  }
  TSpeedButton::Click();
}

void TYPField::Notification(TComponent* component, bool removing) {
  TSpeedButton::Notification(component, removing);
  dataSet_.notified(component, removing);
  remoteServer_.notified(component, removing);
}

void TYPField::syncWidget() {
  TSpeedButton::syncWidget();
  const UnicodeString name = AccessibleName();
  widget()->setAccessibleName(toQString(name.isEmpty() ? recordtooltexts::LookupName() : name));
}
