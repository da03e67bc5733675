/*
 * Builds the window once in the constructor and paints it on request; the child widgets belong to
 * the window through their Qt parents, so deleting it frees them too.
 */
#include "bench/window/PlainForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr int kWidgetsPerRow = 8;
constexpr std::chrono::seconds kPaintLimit{10};

}  // namespace

PlainForm::PlainForm(QSize size, int widgets)
    : window_(std::make_unique<QWidget>()), table_(new QTableWidget(window_.get())) {
  window_->resize(size);
  auto* form = new QWidget(window_.get());
  auto* fields = new QGridLayout(form);
  for (int i = 0; i < widgets; ++i) {
    // A label and the line edit after it share a number: i = 8 makes the label "Campo 4" at row 1,
    // column 0, and i = 9 the field "4" beside it.
    QWidget* widget = i % 2 == 0 ? static_cast<QWidget*>(new QLabel(QString("Campo %1").arg(i / 2)))
                                 : new QLineEdit(QString::number(i / 2));
    // The layout gives the parentless widget to `form`, which then owns it.
    fields->addWidget(widget, i / kWidgetsPerRow, i % kWidgetsPerRow);
  }
  auto* layout = new QVBoxLayout(window_.get());
  layout->addWidget(table_, 1);
  layout->addWidget(form, 1);
  paint_.watch(*window_);
}

PlainForm::~PlainForm() = default;

void PlainForm::showPainted() {
  window_->show();
  if (!paint_.wait(kPaintLimit))
    throw std::runtime_error("the plain window did not paint within " +
                             std::to_string(kPaintLimit.count()) + " s");
}
