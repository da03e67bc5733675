#pragma once
// PdfReadBack: a PDF file read back with poppler-utils, as a reader would see it: the
// words with their boxes (pdftotext -bbox), grouped into lines, the fonts (pdffonts), the
// images of a page (pdfimages -list) and the pages as PNG files (pdftoppm). Positions are
// millimetres from the page's top-left corner.
// Thread rule: any thread; each call runs the tool afresh except the words, read once.

#include <string>
#include <vector>

struct PdfPhrase {
  int page = 0;  // 1-based
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  std::string text;  // the words joined by one blank
  double centerX() const { return (left + right) / 2; }
};

struct PdfFont {
  std::string name;  // without the subset prefix ("LiberationSans-Bold")
  bool embedded = false;
};

class PdfReadBack {
 public:
  // Throws std::runtime_error with the tool's output when the file cannot be read.
  explicit PdfReadBack(std::string path);

  int pageCount() const noexcept { return pages_; }
  const std::vector<PdfPhrase>& words() const noexcept { return words_; }
  // The words of one page whose tops lie within half a millimetre, left to right; a gap
  // wider than `gap` millimetres starts a new phrase, so that objects side by side on one
  // row come apart.
  std::vector<PdfPhrase> lines(double gap = 3.0) const;
  // The lines whose text is exactly `text`, on `page` (0: any page).
  std::vector<PdfPhrase> find(const std::string& text, int page = 0) const;

  std::vector<PdfFont> fonts() const;
  int imageCount(int page) const;
  // Writes <folder>/<prefix>-<n>.png for every page (up to `lastPage` when not 0) at 72
  // dots per inch; returns the paths.
  std::vector<std::string> savePagesAsPng(const std::string& folder, const std::string& prefix,
                                          int lastPage = 0) const;

 private:
  std::string path_;
  int pages_ = 0;
  std::vector<PdfPhrase> words_;
};
