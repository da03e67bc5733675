/*
 * Creates the process's data module during static initialisation, ahead of the global pointer
 * taken from it, and re-runs a dataset by closing it, setting its parameters and reopening it.
 */
#include "suite/base/DtmGnLibre.h"

#include <memory>

#include "platform/vcl/Create.h"

namespace {

std::unique_ptr<TDtmGnLibre> instance(Create<TDtmGnLibre>(nullptr));

}  // namespace

TDtmGnLibre* DtmGnLibre = instance.get();

TDtmGnLibre::TDtmGnLibre(TComponent* owner) : TDataModule(owner) { setName(u"DtmGnLibre"); }

TDtmGnLibre::~TDtmGnLibre() = default;

void TDtmGnLibre::ReConsultar(TClientDataSet* DataSet, const std::vector<Variant>& Values) {
  DataSet->Close();
  for (size_t i = 0; i < Values.size(); ++i)
    DataSet->Params()[static_cast<int>(i)]->setValue(Values[i]);
  DataSet->Open();
}
