#pragma once
// Private to the report engine: decoded pictures by their file bytes, so that a picture
// repeated on every page (a company logo) is decoded once per output and, since the same
// QImage is drawn each time, embedded once in a PDF.
// Thread rule: the thread that paints with it; one cache per output, not shared.

#include <QImage>
#include <cstdint>
#include <map>
#include <vector>

class ReportPrintPictureCache {
 public:
  // The picture held by `bytes`; a null image when they are no picture Qt can read.
  // The reference stays valid until the next call.
  const QImage& image(const std::vector<uint8_t>& bytes);

 private:
  static constexpr size_t kMaxPictures = 64;  // photos per record must not pile up
  std::map<std::vector<uint8_t>, QImage> images_;
};
