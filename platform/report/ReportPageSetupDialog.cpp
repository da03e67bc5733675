#include "platform/report/ReportPageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/report/MillimetreSpinBox.h"
#include "platform/report/ReportPaper.h"
#include "platform/report/ReportPreviewTexts.h"

namespace {

constexpr double kMaxMargin = 150;  // millimetres
constexpr double kLeastRoom = 50;   // of paper between the margins, each way
constexpr int kOwnSize = -1;        // the paper entry of a size none of ours has

QString Text(const char* text) { return QString::fromUtf8(text); }

QString SizeText(double width, double height) {
  return QStringLiteral("%1 × %2 mm").arg(MillimetreText(width, 1), MillimetreText(height, 1));
}

}  // namespace

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPage& page, QWidget* parent)
    : QDialog(parent), start_(page) {
  using namespace previewtexts;
  setObjectName(QStringLiteral("ReportPageSetup"));
  setWindowTitle(Text(kPageSetupTitle));
  auto* layout = new QVBoxLayout(this);

  auto* paperBox = new QGroupBox(Text(kPaper), this);
  auto* paperForm = new QFormLayout(paperBox);
  paper_ = new QComboBox(paperBox);
  paper_->setObjectName(QStringLiteral("cmbPaper"));
  for (const ReportPaper& paper : ReportPapers())
    paper_->addItem(
        QStringLiteral("%1 (%2)").arg(Text(paper.name), SizeText(paper.width, paper.height)),
        paper.code);
  const ReportPaper* known = ReportPaperOfSize(page.width, page.height);
  if (!known)
    paper_->addItem(SizeText(std::min(page.width, page.height), std::max(page.width, page.height)),
                    kOwnSize);
  paper_->setCurrentIndex(paper_->findData(known ? known->code : kOwnSize));
  paperForm->addRow(Text(kPaperSize), paper_);
  layout->addWidget(paperBox);

  auto* turnBox = new QGroupBox(Text(kOrientation), this);
  auto* turnRow = new QHBoxLayout(turnBox);
  portrait_ = new QRadioButton(Text(kPortrait), turnBox);
  portrait_->setObjectName(QStringLiteral("rbPortrait"));
  landscape_ = new QRadioButton(Text(kLandscape), turnBox);
  landscape_->setObjectName(QStringLiteral("rbLandscape"));
  (page.width > page.height ? landscape_ : portrait_)->setChecked(true);
  turnRow->addWidget(portrait_);
  turnRow->addWidget(landscape_);
  layout->addWidget(turnBox);

  auto* marginBox = new QGroupBox(Text(kMargins), this);
  auto* marginForm = new QFormLayout(marginBox);
  const struct {
    QDoubleSpinBox** edit;
    const char* name;
    const char* caption;
    double value;
  } margins[] = {{&left_, "spnMarginLeft", kMarginLeft, page.marginLeft},
                 {&top_, "spnMarginTop", kMarginTop, page.marginTop},
                 {&right_, "spnMarginRight", kMarginRight, page.marginRight},
                 {&bottom_, "spnMarginBottom", kMarginBottom, page.marginBottom}};
  for (const auto& margin : margins) {
    auto* edit = new MillimetreSpinBox(marginBox);
    edit->setObjectName(QLatin1String(margin.name));
    edit->setDecimals(1);
    edit->setRange(0, kMaxMargin);
    edit->setSingleStep(1);
    edit->setValue(margin.value);
    marginForm->addRow(Text(margin.caption), edit);
    *margin.edit = edit;
  }
  layout->addWidget(marginBox);

  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("lblError"));
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color: #b00020"));
  error_->hide();
  layout->addWidget(error_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &ReportPageSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ReportPageSetupDialog::reject);
  layout->addWidget(buttons);
}

ReportPage ReportPageSetupDialog::page() const {
  ReportPage page = start_;
  page.marginLeft = left_->value();
  page.marginTop = top_->value();
  page.marginRight = right_->value();
  page.marginBottom = bottom_->value();
  const bool landscape = landscape_->isChecked();
  if (const ReportPaper* paper = ReportPaperOfCode(paper_->currentData().toInt()))
    return ReportPageOnPaper(page, *paper, landscape);
  const ReportPaper own{start_.paperCode, std::min(start_.width, start_.height),
                        std::max(start_.width, start_.height), ""};
  return ReportPageOnPaper(page, own, landscape);
}

void ReportPageSetupDialog::accept() {
  const ReportPage chosen = page();
  if (chosen.bandWidth() < kLeastRoom ||
      chosen.height - chosen.marginTop - chosen.marginBottom < kLeastRoom) {
    error_->setText(Text(previewtexts::kMarginsTooWide));
    error_->show();
    return;
  }
  QDialog::accept();
}
