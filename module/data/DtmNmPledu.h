#pragma once
// TDtmNmPledu: the module's data module "DtmNmPledu". It holds the plan dataset
// QrzUvAraru (one row of NM_PLEDU per education plan, with its look-up and derived
// display fields) and the small look-up datasets that the field rules, the derived
// fields and the plan numbering run against the application server.
//
// Every dataset reaches the server through the main window's connection
// "FrmNmPledu.DCOMCnction", and the company-name look-up field reads the window's
// "FrmNmPledu.CdsGnEmpre"; both bind by name when the main window is created, so the
// data module exists first and opens nothing itself.
// Ownership: the data module owns its datasets and their persistent fields; the members
// below point at them and stay valid for the data module's life.
// Thread rule: user-interface thread only.

#include "platform/db/TField.h"
#include "platform/vcl/DataModule.h"
#include "suite/controls/SClientDataSet.h"

class TDtmNmPledu : public TDataModule {
 public:
  // Requires: created through Create<T>().
  explicit TDtmNmPledu(TComponent* owner);
  ~TDtmNmPledu() override;

  // Datasets, in declaration order.
  SClientDataSet* QrzUvAraru;
  SClientDataSet* QryNmTprot;
  SClientDataSet* QryNmContr;
  SClientDataSet* QryContr;
  SClientDataSet* QryNmMdeja;
  SClientDataSet* QryNmConce;
  SClientDataSet* QrySecConc;
  SClientDataSet* QryBifamil;
  SClientDataSet* QryGnterce;
  SClientDataSet* QryNmConce2;
  SClientDataSet* QryBiEmple;
  SClientDataSet* QryGnCormt;

  // Fields of the plan dataset, in dataset order.
  TField* QrzUvAraruACT_USUA;
  TField* QrzUvAraruACT_HORA;
  TField* QrzUvAraruACT_ESTA;
  TField* QrzUvAraruCOD_EMPR;
  TField* QrzUvAraruRMT_PLED;
  TField* QrzUvAraruCOD_EMPL;
  TField* QrzUvAraruNRO_CONT;
  TField* QrzUvAraruCOD_BENE;
  TField* QrzUvAraruCOD_CONC;
  TField* QrzUvAraruVAL_PLAN;
  TField* QrzUvAraruFEC_PAGO;
  TField* QrzUvAraruCOD_TERC;
  TField* QrzUvAraruIND_OPER;
  TField* QrzUvAraruNUM_CUOT;
  TField* QrzUvAraruDtfNmbEmpresa;
  TField* QrzUvAraruDtfNmbEmpl;
  TField* QrzUvAraruDtfApeEmpl;
  TField* QrzUvAraruDtfCodInte;
  TField* QrzUvAraruDtfNomBeneficiario;
  TField* QrzUvAraruDtfApeBeneficiario;
  TField* QrzUvAraruDtfNomTercero;
  TField* QrzUvAraruDtfApeTercero;
  TField* QrzUvAraruDtfNomConce;

 private:
  void bindToMainWindow();
};
