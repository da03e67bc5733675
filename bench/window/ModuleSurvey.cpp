/*
 * Reads the live components of the loaded module by their dotted global paths, so it works only
 * while a module is loaded, and turns a missing one into an error.
 */
#include "bench/window/ModuleSurvey.h"

#include <stdexcept>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/Component.h"
#include "suite/controls/YanuvaDBgrid.h"

namespace {

template <class T>
T& Component(const char16_t* path) {
  // A null result and a component of another type both end as null here, so one check covers both.
  auto* component = dynamic_cast<T*>(FindGlobalComponent(path));
  if (!component)
    throw std::runtime_error("the loaded module has no " + UnicodeString(path).toUtf8());
  return *component;
}

TYanuvaDBgrid& PlanGrid() { return Component<TYanuvaDBgrid>(u"FrmNmPledu.DBGFrm"); }

std::string Statement(const char16_t* path) {
  return Component<TClientDataSet>(path).CommandText().toUtf8();
}

}  // namespace

ModuleSurvey SurveyModuleWindow(const QWidget& docked) {
  ModuleSurvey survey{docked.size(), static_cast<int>(docked.findChildren<QWidget*>().size()),
                      PlanGrid().VisibleRowCount(), Statement(u"DtmNmPledu.QrzUvAraru"),
                      Statement(u"DtmNmPledu.QryNmContr")};
  // A survey without rows would leave PlainFirstPaint::open() no look-ups to run, and it fails
  // when they find nothing.
  if (survey.gridRows <= 0) throw std::runtime_error("the module's plan grid shows no row");
  return survey;
}

QAbstractItemView& ModuleGridView() {
  auto* view = qobject_cast<QAbstractItemView*>(PlanGrid().widget());
  if (!view) throw std::runtime_error("the module's plan grid has no widget");
  return *view;
}
