#pragma once
// The values one plan row of the grid gives its look-ups: the codes that its derived
// names (employee, beneficiary, third party, concept) are looked up by.

#include <string>

struct GridRow {
  int company = 0;
  double employee = 0;     // COD_EMPL
  std::string contract;    // NRO_CONT, UTF-8
  double beneficiary = 0;  // COD_BENE
  double thirdParty = 0;   // COD_TERC
  int conceptCode = 0;     // COD_CONC
};
