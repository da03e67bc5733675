#pragma once
// TDataModule: a non-visual container of datasets and connections built in code. Like a
// form, its constructor builds its components; Create<T>() then binds the by-name
// references and runs the creation handler (DoCreate, OnCreate).
// Thread rule: user-interface thread only.

#include "platform/rtl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;

  // Binds references into this module and runs the creation handler. Called once, by
  // Create<T>(); an exception from it leaves Create to free the module.
  virtual void AfterConstruction();

  TNotifyEvent OnCreate;

 protected:
  virtual void DoCreate();
};
