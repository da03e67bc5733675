/*
 * Looks pictures up by their file bytes and decodes only on a miss.
 */
#include "platform/report/ReportPrintPictureCache.h"

const QImage& ReportPrintPictureCache::image(const std::vector<uint8_t>& bytes) {
  if (auto found = images_.find(bytes); found != images_.end()) return found->second;
  // The 65th distinct picture empties the map first.
  if (images_.size() >= kMaxPictures) images_.clear();
  QImage decoded = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
  return images_.emplace(bytes, std::move(decoded)).first->second;
}
