#include "module/valuelist/Captura.h"

TCaptura::TCaptura(TComponent* owner) : TForm(owner) {
  setName(u"Captura");
  setCaption(u";");
  setBorderStyle(TFormBorderStyle::bsDialog);
  setPosition(TPosition::poScreenCenter);
  setClientWidth(721);
  setClientHeight(409);
}

TCaptura::~TCaptura() = default;
