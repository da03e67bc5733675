/*
 * Turns a sequence of bands into pages, moving y_ down from the top margin towards dataBottom_,
 * the limit above the footers. Callers run begin, then print for each band, then end; begin must
 * come first because place writes to the report's last page. A break finishes the old page, opens
 * the next one with its headers, and lays the waiting bands out again.
 */
#include "platform/report/ReportBuildPager.h"

#include <algorithm>
#include <numeric>

#include "platform/report/ReportBuildContext.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Keeps sums of heights from forcing a break: 0.1 + 0.2 gives slightly more than 0.3, yet must fit
// in 0.3.
constexpr double kTolerance = 1e-6;  // millimetres lost to rounding

// With bottom 10, a rectangle at top 8 and 5 high keeps a height of 2.
ReportRect cut(ReportRect r, double bottom) {
  r.height = std::min(r.height, bottom - r.top);
  return r;
}

// `item` moved by (dx, dy), cut at `bottom` (relative to the band); false: nothing left.
bool placeItem(PreparedItem& item, double dx, double dy, double bottom) {
  return std::visit(
      [&](auto& it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, PreparedLine>) {
          // The cut comes before the move, because `bottom` is measured from the band's top and
          // not from the page's.
          if (std::min(it.y1, it.y2) >= bottom) return false;
          it.y1 = std::min(it.y1, bottom) + dy;
          it.y2 = std::min(it.y2, bottom) + dy;
          it.x1 += dx;
          it.x2 += dx;
        } else {
          if (it.rect.top >= bottom) return false;
          it.rect = cut(it.rect, bottom);
          it.rect.left += dx;
          it.rect.top += dy;
        }
        return true;
      },
      item);
}

}  // namespace

ReportBuildPager::ReportBuildPager(const ReportTemplate& layout, ReportBuildContext& context,
                                   ReportTextMeasure& measure, PreparedReport& report)
    : layout_(layout),
      context_(context),
      bands_(context, measure, layout.page.bandWidth()),
      report_(report) {}

void ReportBuildPager::begin() { newPage(); }

void ReportBuildPager::end() { finishPage(true); }

void ReportBuildPager::print(const ReportBand& band) {
  const auto chain = chainOf(band);
  std::vector<BandLayoutResult> laid;
  for (const ReportBand* b : chain) laid.push_back(bands_.lay(*b));
  const double total = std::accumulate(laid.begin(), laid.end(), 0.0,
                                       [](double s, const auto& l) { return s + l.height; });
  // Tries the whole chain first: with 40 left, bands of 30 and 15 both move to a new page.
  if (pageHasData_ && total > room() + kTolerance) {
    newPage();
    // Laid out again because the page number has changed, and texts that print it may change with
    // it.
    for (size_t i = 0; i < chain.size(); ++i) laid[i] = bands_.lay(*chain[i]);
  }
  for (size_t i = 0; i < chain.size(); ++i) {
    // Reached with a break when the chain is taller than a whole page: it is then split between
    // bands. The first band on a fresh page stays and is cut by place.
    if (pageHasData_ && laid[i].height > room() + kTolerance) {
      newPage();
      laid[i] = bands_.lay(*chain[i]);
    }
    y_ += place(*chain[i], laid[i], y_, room());
    pageHasData_ = true;
  }
}

// Used for headers and titles while newPage runs. It neither breaks the page nor sets
// pageHasData_, so headers alone never make a tall band look for yet another page.
void ReportBuildPager::printInPlace(const ReportBand& band) {
  for (const ReportBand* b : chainOf(band)) y_ += place(*b, bands_.lay(*b), y_, room());
}

double ReportBuildPager::place(const ReportBand& band, const BandLayoutResult& laid, double top,
                               double room) {
  const double height = std::min(laid.height, room);
  auto& items = report_.pages.back().items;
  for (PreparedItem item : laid.items) {
    if (placeItem(item, layout_.page.marginLeft, top, height)) items.push_back(std::move(item));
  }
  // Counted after layout and even when the band is cut to nothing.
  context_.bandPrinted(band.name);
  return height;
}

void ReportBuildPager::newPage() {
  // The old page's footers must print before the new page is added, while the last page and the
  // page number are still the old ones.
  if (!report_.pages.empty()) finishPage(false);
  report_.pages.emplace_back();
  const int number = static_cast<int>(report_.pages.size());
  context_.setPageNumber(number);
  const ReportPage& page = layout_.page;
  y_ = page.marginTop;
  pageHasData_ = false;

  const double paperBottom = page.height - page.marginBottom;
  double footers = 0;
  for (const ReportBand* b : bandsOf(ReportBandKind::PageFooter)) {
    for (const ReportBand* c : chainOf(*b)) footers += bands_.lay(*c).height;
  }
  // A page 297 high with a bottom margin of 10 and footers of 15 gives 272. The max keeps the
  // limit from rising above the top margin when footers are too tall.
  dataBottom_ = std::max(y_, paperBottom - footers);

  if (number > 1 || layout_.pageHeaderOnFirst) {
    for (const ReportBand* b : bandsOf(ReportBandKind::PageHeader)) printInPlace(*b);
  }
  if (number == 1) {
    for (const ReportBand* b : bandsOf(ReportBandKind::Title)) {
      printInPlace(*b);
      // A title counts as data, so a first band that does not fit below it moves to page 2 instead
      // of being cut.
      pageHasData_ = true;
    }
  }
  for (const ReportBand* b : bandsOf(ReportBandKind::ColumnHeader)) printInPlace(*b);
}

void ReportBuildPager::finishPage(bool last) {
  if (last && !layout_.pageFooterOnLast) return;
  const double paperBottom = layout_.page.height - layout_.page.marginBottom;
  double top = dataBottom_;
  for (const ReportBand* b : bandsOf(ReportBandKind::PageFooter)) {
    for (const ReportBand* c : chainOf(*b)) {
      // Footers are laid out afresh, and may differ in height from what newPage reserved; any
      // excess is cut at the bottom margin.
      top += place(*c, bands_.lay(*c), top, std::max(0.0, paperBottom - top));
    }
  }
}

std::vector<const ReportBand*> ReportBuildPager::chainOf(const ReportBand& band) const {
  std::vector<const ReportBand*> chain{&band};
  while (!chain.back()->child.empty()) {
    const std::string& name = chain.back()->child;
    // Child names must match exactly, letter case included.
    auto it = std::find_if(layout_.bands.begin(), layout_.bands.end(),
                           [&](const ReportBand& b) { return b.name == name; });
    if (it == layout_.bands.end()) {
      throw Exception(UnicodeString::fromUtf8("El informe no conoce la banda " + name +
                                              ", hija de " + chain.back()->name));
    }
    // A chain such as A, B, A would never end, so a repeated band throws.
    if (std::find(chain.begin(), chain.end(), &*it) != chain.end()) {
      throw Exception(UnicodeString::fromUtf8("La banda " + name +
                                              " se imprime después de sí misma como hija"));
    }
    chain.push_back(&*it);
  }
  return chain;
}

std::vector<const ReportBand*> ReportBuildPager::bandsOf(ReportBandKind kind) const {
  std::vector<const ReportBand*> found;
  for (const ReportBand& b : layout_.bands) {
    if (b.kind == kind) found.push_back(&b);
  }
  return found;
}
