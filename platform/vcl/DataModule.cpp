/*
 * Brings a data module to life: references are bound first, so OnCreate can use them.
 */
#include "platform/vcl/DataModule.h"

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

TDataModule::~TDataModule() = default;

void TDataModule::AfterConstruction() {
  RegisterAsRoot();
  DoCreate();
}

void TDataModule::DoCreate() {
  if (OnCreate) OnCreate(this);
}
