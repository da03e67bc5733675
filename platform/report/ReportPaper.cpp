#include "platform/report/ReportPaper.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/report/ReportPreviewTexts.h"

namespace {

constexpr double kSameSize = 0.5;  // millimetres

constexpr std::array kPapers{
    ReportPaper{1, 215.9, 279.4, previewtexts::kLetter},
    ReportPaper{5, 215.9, 355.6, previewtexts::kLegal},
    ReportPaper{9, 210.0, 297.0, previewtexts::kA4},
};

bool near(double a, double b) { return std::abs(a - b) <= kSameSize; }

}  // namespace

std::span<const ReportPaper> ReportPapers() { return kPapers; }

const ReportPaper* ReportPaperOfCode(int code) {
  const auto found = std::ranges::find(kPapers, code, &ReportPaper::code);
  return found == kPapers.end() ? nullptr : &*found;
}

const ReportPaper* ReportPaperOfSize(double width, double height) {
  const double shorter = std::min(width, height);
  const double longer = std::max(width, height);
  const auto found = std::ranges::find_if(kPapers, [&](const ReportPaper& paper) {
    return near(paper.width, shorter) && near(paper.height, longer);
  });
  return found == kPapers.end() ? nullptr : &*found;
}

ReportPage ReportPageOnPaper(ReportPage page, const ReportPaper& paper, bool landscape) {
  page.width = landscape ? paper.height : paper.width;
  page.height = landscape ? paper.width : paper.height;
  page.landscape = landscape;
  page.paperCode = paper.code;
  return page;
}

QPageLayout ReportPageLayout(const ReportPage& page, bool withMargins) {
  const QSizeF upright(std::min(page.width, page.height), std::max(page.width, page.height));
  const QMarginsF margins =
      withMargins ? QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom)
                  : QMarginsF();
  return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                     page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                     margins, QPageLayout::Millimeter);
}
