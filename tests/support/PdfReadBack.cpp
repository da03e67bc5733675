#include "tests/support/PdfReadBack.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The standard output of `command`; throws when it fails.
std::string run(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error(command + " failed: " + out);
  return out;
}

std::string unescaped(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> kEntities = {
      {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
      {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities) {
    for (size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + character.size()))
      text.replace(at, entity.size(), character);
  }
  return text;
}

}  // namespace

PdfReadBack::PdfReadBack(std::string path) : path_(std::move(path)) {
  const std::string html = run("pdftotext -bbox " + shellQuoted(path_) + " -");
  static const std::regex kItem(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), kItem), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++pages_;
      continue;
    }
    words_.push_back({pages_, std::stod(m[1]) * kMmPerPoint, std::stod(m[2]) * kMmPerPoint,
                      std::stod(m[3]) * kMmPerPoint, std::stod(m[4]) * kMmPerPoint,
                      unescaped(m[5])});
  }
}

std::vector<PdfPhrase> PdfReadBack::lines(double gap) const {
  std::vector<PdfPhrase> sorted = words_;
  std::ranges::sort(sorted, [](const PdfPhrase& a, const PdfPhrase& b) {
    return a.page != b.page ? a.page < b.page : a.top < b.top;
  });
  // Rows of words whose tops lie within half a millimetre of the row's first word.
  std::vector<std::vector<PdfPhrase>> rows;
  for (const PdfPhrase& word : sorted) {
    if (rows.empty() || rows.back().front().page != word.page ||
        word.top - rows.back().front().top > 0.5)
      rows.emplace_back();
    rows.back().push_back(word);
  }
  std::vector<PdfPhrase> out;
  for (std::vector<PdfPhrase>& row : rows) {
    std::ranges::sort(row, {}, &PdfPhrase::left);
    bool joining = false;
    for (const PdfPhrase& word : row) {
      if (joining && word.left - out.back().right <= gap) {
        PdfPhrase& last = out.back();
        last.text += " " + word.text;
        last.right = word.right;
        last.top = std::min(last.top, word.top);
        last.bottom = std::max(last.bottom, word.bottom);
      } else {
        out.push_back(word);
      }
      joining = true;
    }
  }
  return out;
}

std::vector<PdfPhrase> PdfReadBack::find(const std::string& text, int page) const {
  std::vector<PdfPhrase> out;
  for (const PdfPhrase& line : lines()) {
    if (line.text == text && (page == 0 || line.page == page)) out.push_back(line);
  }
  return out;
}

std::vector<PdfFont> PdfReadBack::fonts() const {
  std::istringstream report(run("pdffonts " + shellQuoted(path_)));
  std::vector<PdfFont> out;
  std::string line;
  // Two heading lines; then: name type... encoding emb sub uni object ID.
  for (int skip = 0; skip < 2 && std::getline(report, line); ++skip) {
  }
  while (std::getline(report, line)) {
    std::istringstream columns(line);
    std::vector<std::string> parts;
    for (std::string part; columns >> part;) parts.push_back(part);
    if (parts.size() < 7) continue;
    std::string name = parts.front();
    if (const size_t plus = name.find('+'); plus == 6) name = name.substr(plus + 1);
    out.push_back({name, parts[parts.size() - 5] == "yes"});
  }
  return out;
}

int PdfReadBack::imageCount(int page) const {
  const std::string p = std::to_string(page);
  std::istringstream list(run("pdfimages -list -f " + p + " -l " + p + " " + shellQuoted(path_)));
  int count = 0;
  std::string line;
  for (int skip = 0; skip < 2 && std::getline(list, line); ++skip) {
  }
  while (std::getline(list, line)) count += line.find_first_not_of(' ') != std::string::npos;
  return count;
}

std::vector<std::string> PdfReadBack::savePagesAsPng(const std::string& folder,
                                                     const std::string& prefix,
                                                     int lastPage) const {
  std::filesystem::create_directories(folder);
  const std::string root = (std::filesystem::path(folder) / prefix).string();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix + "-")) std::filesystem::remove(entry);
  }
  const std::string range = lastPage > 0 ? "-l " + std::to_string(lastPage) + " " : "";
  run("pdftoppm -png -r 72 " + range + shellQuoted(path_) + " " + shellQuoted(root));
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix + "-")) out.push_back(entry.path());
  }
  std::ranges::sort(out);
  return out;
}
