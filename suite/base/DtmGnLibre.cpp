#include "suite/base/DtmGnLibre.h"

TDtmGnLibre::TDtmGnLibre(TComponent* owner) : TDataModule(owner) { setName(u"DtmGnLibre"); }

TDtmGnLibre::~TDtmGnLibre() = default;
