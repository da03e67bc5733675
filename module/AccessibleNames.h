#pragma once
// The names assistive technology reads for the module's controls, in one place: for each
// form, its component names with the name that says what each control is for. Several
// controls share a caption ("Identificación", "Nombres") or have none (the look-up and
// date buttons), so each is named here; the captions the clerk sees stay as they are.
// Thread rule: constants.

#include <utility>

namespace accessiblenames {

using Entry = std::pair<const char16_t*, const char16_t*>;  // component name, its name

// The plan window FrmNmPledu: the grid and the record form.
inline constexpr Entry kPlanWindow[] = {
    {u"DBGFrm", u"Planes educacionales"},
    {u"DBEdtNroCont", u"Número de contrato"},
    {u"YNotas1", u"Notas del empleado"},
    {u"DBEdtCodEmpl", u"Identificación del empleado"},
    {u"DBEdtDtfNmbEmpl", u"Nombres del empleado"},
    {u"DBEdtDtfApeEmpl", u"Apellidos del empleado"},
    {u"DBEdtDtfCodInte", u"Código interno del empleado"},
    {u"YPFCodEmpl", u"Buscar empleado y contrato"},
    {u"DBEdit1", u"Secuencial del plan"},
    {u"DBEdit2", u"Identificación del beneficiario"},
    {u"DBEdit8", u"Nombres del beneficiario"},
    {u"DBEdit9", u"Apellidos del beneficiario"},
    {u"YPField1", u"Buscar beneficiario"},
    {u"RadioGroup1", u"Fuente de datos del beneficiario"},
    {u"DBEdit4", u"Fecha de pago"},
    {u"YsFecha1", u"Elegir fecha de pago"},
    {u"DBEdit5", u"Identificación del tercero"},
    {u"DBEdit10", u"Nombres del tercero"},
    {u"DBEdit11", u"Apellidos del tercero"},
    {u"YPField2", u"Buscar tercero"},
    {u"DBEdit3", u"Valor del plan"},
    {u"DBEdit6", u"Indicador de operación"},
    {u"DBEdit7", u"Código del concepto"},
    {u"DBEdit12", u"Nombre del concepto"},
    {u"YPField3", u"Buscar concepto"},
    {u"DBEdit13", u"Número de cuotas"},
    // The captions that open a program of the suite with the record's code (YInfoAyuda1).
    {u"LblNroCont", u"Ver el contrato"},
    {u"LblCodEmpl", u"Ver el empleado"},
    {u"Label2", u"Ver el beneficiario"},
    {u"Label8", u"Ver el tercero"},
    {u"Label15", u"Ver el concepto"},
};

// The value-list dialog Captura.
inline constexpr Entry kValueList[] = {
    {u"CmbCampos", u"Campo de búsqueda"}, {u"edtBusqueda", u"Búsqueda incremental"},
    {u"edtValor", u"Búsqueda por valor"}, {u"SpeedButton1", u"Buscar por valor"},
    {u"DBGrid1", u"Lista de valores"},    {u"YNavegador1", u"Navegador de la lista"},
};

}  // namespace accessiblenames
