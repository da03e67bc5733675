/*
 * Builds one printer on the first call and hands out that same object until a post routine frees
 * it.
 */
#include "platform/report/ReportPrinter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

QPrinter* shared = nullptr;

void freeShared() {
  delete shared;
  // Null again, so that a later call builds and registers a new printer.
  shared = nullptr;
}

}  // namespace

QPrinter& SharedReportPrinter() {
  if (!shared) {
    shared = new QPrinter(QPrinter::HighResolution);
    shared->setPageSize(QPageSize(QPageSize::Letter));
    shared->setPageOrientation(QPageLayout::Portrait);
    // Freed with the application, before Qt's printing support goes.
    qAddPostRoutine(freeShared);
  }
  return *shared;
}
