#pragma once
// Our own page set-up dialog (objectName "ReportPageSetup"),
// for a system without a printer of its own, where Qt's page set-up cannot work. It offers
// the paper (cmbPaper: Carta, Oficio, A4, and the page's own size when it is none of them),
// the orientation (rbPortrait, rbLandscape) and the four margins in millimetres
// (spnMarginLeft, spnMarginTop, spnMarginRight, spnMarginBottom); sizes and margins are shown
// and read with the process's format settings ("215,9", "10,0"). Aceptar with margins that
// leave less than 50 mm of paper either way says so in lblError and keeps the dialog open.
// Thread rule: user-interface thread.

#include <QDialog>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

class YREPORT_EXPORT ReportPageSetupDialog : public QDialog {
 public:
  // Starts from `page`. `parent` is borrowed; the widgets are the dialog's.
  ReportPageSetupDialog(const ReportPage& page, QWidget* parent);

  // The page as the widgets hold it now.
  ReportPage page() const;

  void accept() override;

 private:
  ReportPage start_;
  QComboBox* paper_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QDoubleSpinBox* left_ = nullptr;
  QDoubleSpinBox* top_ = nullptr;
  QDoubleSpinBox* right_ = nullptr;
  QDoubleSpinBox* bottom_ = nullptr;
  QLabel* error_ = nullptr;
};
