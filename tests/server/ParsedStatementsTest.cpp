// A statement's parse is the same whether its text arrives in UTF-8 or in UTF-16, and a
// text seen before is not parsed again; a text changed after it was seen is parsed anew.

#include "server/ParsedStatements.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "server/storage/SqliteConnection.h"

namespace zuvararu {

namespace {

struct Case {
  const char* label;
  const char* sql;
};

const Case kCases[] = {
    {"look-up with parameters",
     "SELECT B.NOM_EMPL FROM BI_EMPLE B WHERE B.COD_EMPR = :PSMCOD_EMPR AND B.COD_EMPL = :p2"},
    {"one name used twice", "SELECT :A, :A"},
    {"quoted text with a letter outside ASCII", "SELECT 'Peña :X' FROM GN_EMPRE WHERE A = :B"},
    {"several statements", "SELECT 1; DELETE FROM NM_PLEDU"},
};

class ParsedStatementsTest : public ::testing::Test {
 protected:
  ParsedStatementsTest()
      : path_(std::filesystem::temp_directory_path() /
              ("yanuva-parsed-" + std::to_string(getpid()) + ".sqlite")),
        connection_(path_.string(), StorageLimits{}) {}
  ~ParsedStatementsTest() override { std::filesystem::remove(path_); }

  std::filesystem::path path_;
  SqliteConnection connection_;
  ParsedStatements parsed_;
};

TEST_F(ParsedStatementsTest, Utf16TextParsesAsItsUtf8AndOnce) {
  for (const Case& c : kCases) {
    const auto byUtf8 = parsed_.get(std::string(c.sql), connection_);
    const UnicodeString text = UnicodeString::fromUtf8(c.sql);
    const auto byUtf16 = parsed_.get(text, connection_);
    EXPECT_EQ(byUtf16->text, byUtf8->text) << c.label;
    EXPECT_EQ(byUtf16->parameters, byUtf8->parameters) << c.label;
    EXPECT_EQ(byUtf16->severalStatements, byUtf8->severalStatements) << c.label;
    EXPECT_EQ(byUtf16->firstKeyword, byUtf8->firstKeyword) << c.label;
    EXPECT_EQ(parsed_.get(UnicodeString::fromUtf8(c.sql), connection_), byUtf16) << c.label;
  }
}

// A window's statement is handed over in its own block: the block seen must not be
// written in place afterwards, or the old parse would answer for the new text.
// Appends blanks until the text moves to a block of its own with room to spare.
void MoveToRoomyBlock(UnicodeString& text) {
  const char16_t* block = text.counted();
  while (text.counted() == block) text += u" ";
}

TEST_F(ParsedStatementsTest, ATextChangedAfterItWasSeenIsParsedAnew) {
  const char* sql = "SELECT COD_EMPR FROM GN_EMPRE WHERE COD_EMPR = :A";
  // A string alone in its block appends in place while the block has room.
  UnicodeString alone = UnicodeString::fromUtf8(sql);
  MoveToRoomyBlock(alone);
  const char16_t* block = alone.counted();
  alone += u"OR :B";
  ASSERT_EQ(alone.counted(), block);

  UnicodeString text = UnicodeString::fromUtf8(sql);
  MoveToRoomyBlock(text);
  EXPECT_EQ(parsed_.get(text, connection_)->parameters, std::vector<std::string>{"A"});
  text += u"OR :B";
  const auto changed = parsed_.get(text, connection_);
  EXPECT_EQ(changed->parameters, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(parsed_.get(text, connection_), changed);
}

}  // namespace

}  // namespace zuvararu
