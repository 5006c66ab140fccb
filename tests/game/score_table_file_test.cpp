// SPDX-License-Identifier: MIT
// The score-table file: small fixture files for the rules of name and value
// lines, and files that are broken, huge or not files at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "e2e.h"
#include "game/hands.h"
#include "game/score_table_file.h"

using namespace quintgr;

namespace {

using Table = std::array<std::uint8_t, 10>;

// The built-in table with some entries changed.
Table BuiltInWith(std::initializer_list<std::pair<int, int>> changes) {
  Table t = kBuiltInScoreTable;
  for (auto [entry, value] : changes) t[entry] = static_cast<std::uint8_t>(value);
  return t;
}

class ScoreTableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScoreTable = kBuiltInScoreTable;
    dir_ = e2e::MakeTempDir("score_table");
  }
  void TearDown() override { ScoreTable = kBuiltInScoreTable; }

  std::string Fixture(const std::string& content, const std::string& name = "quintgr.ini") {
    const std::string path = dir_ + "/" + name;
    e2e::WriteFile(path, content);
    return path;
  }
  Table Load(const std::string& content) {
    ScoreTable = kBuiltInScoreTable;
    LoadScoreTable(Fixture(content));
    return ScoreTable;
  }

  std::string dir_;
};

struct FileCase {
  const char* what;
  std::string content;
  Table expected;
};

}  // namespace

TEST_F(ScoreTableFileTest, NameAndValueLines) {
  const std::vector<FileCase> cases = {
      {"empty file", "", kBuiltInScoreTable},
      {"one pair", "Royal Flush\r\n40\r\n", BuiltInWith({{0, 40}})},
      {"spaces before the name", "    Royal Flush\r\n40\r\n", BuiltInWith({{0, 40}})},
      {"spaces before the value", "Royal Flush\r\n   40\r\n", BuiltInWith({{0, 40}})},
      {"lower case is no key", "royal flush\r\n40\r\n", kBuiltInScoreTable},
      {"after a non-key the next line is a name", "royal flush\r\nFull House\r\n12\r\n", BuiltInWith({{4, 12}})},
      {"three characters", "Roy\r\n40\r\n", kBuiltInScoreTable},
      {"only four characters count", "Royalty\r\n40\r\nStraight flush\r\n20\r\n", BuiltInWith({{0, 40}, {3, 20}})},
      {"key with its space", "4 of a kind\r\n20\r\n4of\r\n21\r\n", BuiltInWith({{2, 20}})},
      {"Nothing has no key", "Nothing\r\n7\r\n", kBuiltInScoreTable},
      {"tab before the name", "\tRoyal Flush\r\n40\r\n", kBuiltInScoreTable},
      {"line of spaces skipped", "     \r\nFlush\r\n8\r\n", BuiltInWith({{6, 8}})},
      {"free text between pairs", "Points\r\n\r\nFlush\r\n8\r\nmore text\r\n1 pair\r\n2\r\n",
       BuiltInWith({{6, 8}, {8, 2}})},
      {"blank line between name and value", "Royal Flush\r\n\r\n40\r\n", kBuiltInScoreTable},
      {"the value after a blank is read as a name", "Full House\r\n\r\n3 of a kind\r\n9\r\n", BuiltInWith({{5, 9}})},
      {"a name right after a name is lost", "Royal Flush\r\nFull House\r\n12\r\n", kBuiltInScoreTable},
      {"then the next line is a name", "Royal Flush\r\nFull House\r\nFlush\r\n8\r\n", BuiltInWith({{6, 8}})},
      {"repeated key takes the last accepted value", "Flush\r\n8\r\nFlush\r\n9\r\nFlush\r\n300\r\n",
       BuiltInWith({{6, 9}})},
      {"last pair without a line end", "Full House\r\n1\r\nRoyal Flush\r\n40", BuiltInWith({{4, 1}, {0, 40}})},
      {"name on the last line", "Flush\r\n8\r\nRoyal Flush", BuiltInWith({{6, 8}})},
      {"name on the last line with its line end", "Flush\r\n8\r\nRoyal Flush\r\n", BuiltInWith({{6, 8}})},
      {"line feeds alone do not end lines", "Royal Flush\n40\nFull House\n12\n", kBuiltInScoreTable},
      {"a lone line feed is a character", "Royal Flush\r\n\n40\r\n\nFull House\r\n12\r\n", kBuiltInScoreTable},
      {"a carriage return alone ends a line", "Royal Flush\r40\rFull House\r12\r", BuiltInWith({{0, 40}, {4, 12}})},
      {"Ctrl-Z ends the file", "Royal Flush\r\n40\r\n\x1a\r\nFull House\r\n12\r\n", BuiltInWith({{0, 40}})},
      {"Ctrl-Z inside a value line", "Royal Flush\r\n4\x1a" "0\r\n", BuiltInWith({{0, 4}})},
      {"Ctrl-Z inside a name line", "Royal\x1a Flush\r\n40\r\n", kBuiltInScoreTable},
      {"the design's example", "Royal Flush\r\n40\r\nFull House\r\n12\r\n1 pair\r\n2\r\n",
       {40, 30, 16, 12, 12, 6, 5, 3, 2, 0}},
      {"all nine labels",
       "Royal Flush\r\n1\r\nRunning Flush\r\n2\r\n4 of a kind\r\n3\r\nStraight\r\n4\r\nFull House\r\n5\r\n"
       "3 of a kind\r\n6\r\nFlush\r\n7\r\n2 pairs\r\n8\r\n1 pair\r\n9\r\n",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
  };
  for (const FileCase& c : cases) EXPECT_EQ(Load(c.content), c.expected) << c.what;
}

TEST_F(ScoreTableFileTest, ValueLines) {
  struct ValueCase {
    std::string line;
    int expected;  // -1: not accepted
  };
  const std::vector<ValueCase> cases = {
      {"0", 0},       {"255", 255},      {"40", 40},         {"+7", 7},         {"-0", 0},
      {"$1F", 31},    {"$1f", 31},       {"$FF", 255},       {"  $0A", 10},     {"0040", 40},
      {"256", -1},    {"300", -1},       {"-1", -1},         {"$100", -1},      {"$FFFFFFFF", -1},
      {"35 ", -1},    {"", -1},          {"   ", -1},        {"\t40", -1},      {"4O", -1},
      {"+", -1},      {"$", -1},         {"- 5", -1},        {"3.0", -1},       {"1e2", -1},
      {"4294967336", -1},                {"99999999999999999999", -1},          {"40; points", -1},
  };
  for (const ValueCase& c : cases) {
    const Table got = Load("Straight\r\n" + c.line + "\r\n");
    const int expected = c.expected < 0 ? kBuiltInScoreTable[Straight] : c.expected;
    EXPECT_EQ(got[Straight], expected) << "value line \"" << c.line << "\"";
    EXPECT_EQ(got[Nothing], 0);
  }

  // ReadScoreValue consumes its line whether or not it is accepted.
  TextFile file;
  ASSERT_TRUE(file.OpenRead(Fixture("x\r\n12\r\nend\r\n", "values.txt")));
  EXPECT_EQ(ReadScoreValue(file), std::nullopt);
  EXPECT_EQ(ReadScoreValue(file), 12);
  EXPECT_EQ(file.ReadLine(), "end");
}

TEST_F(ScoreTableFileTest, LongLines) {
  const std::string junk(5000, 'x');
  EXPECT_EQ(Load(junk + "\r\nFlush\r\n8\r\n"), BuiltInWith({{6, 8}}));
  // Whatever follows the key on a name line is ignored, however long.
  EXPECT_EQ(Load("Flush" + junk + "\r\n8\r\n"), BuiltInWith({{6, 8}}));
  // Only the first 255 characters of a line are read: the value is not among them.
  EXPECT_EQ(Load("Flush\r\n" + std::string(300, ' ') + "8\r\n"), kBuiltInScoreTable);
  // Digits running past 255 characters: the first 255 are too large a number.
  EXPECT_EQ(Load("Flush\r\n" + std::string(3000, '1') + "\r\n"), kBuiltInScoreTable);
  // A name behind 255 spaces is cut off.
  EXPECT_EQ(Load(std::string(255, ' ') + "Flush\r\n8\r\n"), kBuiltInScoreTable);
  EXPECT_EQ(Load(std::string(251, ' ') + "Flush\r\n8\r\n"), BuiltInWith({{6, 8}}));
}

// None of these may crash or hang; entries set before the trouble stay.
TEST_F(ScoreTableFileTest, BrokenFilesChangeNothingElse) {
  EXPECT_EQ(Load("Royal Flush\r\n40\r\nFull House\r\n"), BuiltInWith({{0, 40}}));
  EXPECT_EQ(Load("Royal Flush\r\n40\r\nFull House"), BuiltInWith({{0, 40}}));
  EXPECT_EQ(Load(std::string(100000, '\r')), kBuiltInScoreTable);
  EXPECT_EQ(Load(std::string(100000, '\n')), kBuiltInScoreTable);
  EXPECT_EQ(Load(std::string(1000, '\0') + "\r\nFlush\r\n8\r\n"), BuiltInWith({{6, 8}}));

  std::mt19937 rng(1990);
  for (int round = 0; round < 20; ++round) {
    std::string junk(20000, '\0');
    for (char& ch : junk) ch = static_cast<char>(rng() % 256);
    EXPECT_EQ(Load("Flush\r\n8\r\n" + junk)[Nothing], 0) << round;
  }

  ScoreTable = BuiltInWith({{0, 40}});
  LoadScoreTable(dir_);  // a directory
  LoadScoreTable(dir_ + "/missing.ini");
  LoadScoreTable("");
  if (std::filesystem::exists("/dev/zero")) LoadScoreTable("/dev/zero");
  EXPECT_EQ(ScoreTable, BuiltInWith({{0, 40}}));
}

TEST_F(ScoreTableFileTest, UnreadableFileChangesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
  const std::string path = Fixture("Royal Flush\r\n40\r\n", "locked.ini");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  LoadScoreTable(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(ScoreTable, kBuiltInScoreTable);
}

// The sample file gives exactly the built-in table, and every one of its
// nine pairs is read: changing the values changes all nine entries.
TEST_F(ScoreTableFileTest, SampleFile) {
  const std::string labels[9] = {"Royal Flush", "Running Flush", "4 of a kind", "Straight", "Full House",
                                 "3 of a kind", "Flush",         "2 pairs",     "1 pair"};
  for (const std::string& path : {std::string(QG_SOURCE_DIR) + "/data/quintgr.ini",
                                 std::string(QG_BINARY_DIR) + "/quintgr.ini"}) {
    SCOPED_TRACE(path);
    ScoreTable.fill(99);
    ScoreTable[Nothing] = 0;
    EXPECT_TRUE(LoadScoreTable(path).notes.empty());
    EXPECT_EQ(ScoreTable, kBuiltInScoreTable);

    const std::string sample = e2e::ReadFile(path);
    std::string changed;
    int pairsSeen = 0;
    std::size_t pos = 0;
    int pendingEntry = -1;
    while (pos < sample.size()) {
      std::size_t end = sample.find("\r\n", pos);
      ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
      std::string line = sample.substr(pos, end - pos);
      if (pendingEntry >= 0) {
        EXPECT_EQ(line, std::to_string(kBuiltInScoreTable[pendingEntry]));
        line = std::to_string(200 + pendingEntry);
        pendingEntry = -1;
        ++pairsSeen;
      } else {
        for (int k = 0; k < 9; ++k) {
          if (line == labels[k]) pendingEntry = k;
        }
      }
      changed += line + "\r\n";
      pos = end + 2;
    }
    EXPECT_EQ(pairsSeen, 9);
    EXPECT_EQ(Load(changed), (Table{200, 201, 202, 203, 204, 205, 206, 207, 208, 0}));
  }
}

// The American sample reads without a note (its benchmark mark is a comment).
TEST_F(ScoreTableFileTest, AmericanSampleFile) {
  const Table american = {100, 75, 50, 15, 25, 10, 20, 5, 2, 0};
  for (const std::string& path : {std::string(QG_SOURCE_DIR) + "/data/american.ini",
                                 std::string(QG_BINARY_DIR) + "/american.ini"}) {
    SCOPED_TRACE(path);
    ScoreTable = kBuiltInScoreTable;
    const ScoreTableLoad load = LoadScoreTable(path);
    EXPECT_TRUE(load.notes.empty()) << load.notes.front().text;
    EXPECT_FALSE(load.loneLineFeed);
    EXPECT_EQ(ScoreTable, american);
  }
}

// Each line not used as written gets one note naming it and what is used
// instead; what is taken stays as the DOS reader takes it.
TEST_F(ScoreTableFileTest, NotesNameEachLineNotUsedAsWritten) {
  struct NoteCase {
    const char* what;
    std::string content;
    std::vector<std::pair<int, std::string>> notes;  // line, a part of the text
    Table expected;
  };
  const std::vector<NoteCase> cases = {
      {"all well", "; remark\r\nRoyal Flush\r\n40\r\n\r\n1 pair\r\n$2\r\n", {}, BuiltInWith({{0, 40}, {8, 2}})},
      {"a space after the number", "Royal Flush\r\n40 \r\n", {{2, "\"40 \" has characters after the number"}},
       kBuiltInScoreTable},
      {"out of range", "Flush\r\n8\r\nFull House\r\n300\r\n1 pair\r\n-1\r\n4 of\r\n99999999999\r\n",
       {{4, "\"300\" is out of range (0 to 255); Full House keeps 10"},
        {6, "\"-1\" is out of range"},
        {8, "\"99999999999\" is out of range"}},
       BuiltInWith({{6, 8}})},
      {"a misspelt name", "royal flush\r\n40\r\nFlush\r\n8\r\n",
       {{1, "\"royal flush\" is no hand's name (Royal Flush, Running Flush"}}, BuiltInWith({{6, 8}})},
      {"a number with no name", "Flush\r\n8\r\n9\r\n; 7\r\n7\r\n",
       {{3, "the number \"9\" follows no hand's name"}, {5, "the number \"7\" follows no hand's name"}},
       BuiltInWith({{6, 8}})},
      {"a blank line before the number", "Flush\r\n\r\n8\r\n",
       {{2, "no number after Flush (line 1)"}, {3, "the number \"8\" follows no hand's name"}}, kBuiltInScoreTable},
      {"a name for a number", "2 pairs\r\nFull House\r\n7\r\n",
       {{2, "\"Full House\" stands where the number of 2 pairs (line 1) belongs"}, {3, "\"7\" follows no"}},
       kBuiltInScoreTable},
      {"not a number", "1 pair\r\nx\r\n", {{2, "\"x\" is no number; 1 pair keeps 1"}}, kBuiltInScoreTable},
      {"a name on the last line", "Flush\r\n8\r\nStraight", {{3, "Straight is the last line"}},
       BuiltInWith({{6, 8}})},
      {"a kept value said as it stands", "Flush\r\n8\r\nFlush\r\n8x\r\n", {{4, "Flush keeps 8"}},
       BuiltInWith({{6, 8}})},
      {"no points at all", "; nothing here\r\n", {{0, "holds no points"}}, kBuiltInScoreTable},
      {"empty", "", {{0, "holds no points"}}, kBuiltInScoreTable},
      // The one line-end warning explains it all.
      {"Unix line ends", "Royal Flush\n40 \n", {}, kBuiltInScoreTable},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreTable = kBuiltInScoreTable;
    const ScoreTableLoad noted = LoadScoreTable(Fixture(c.content));
    EXPECT_EQ(ScoreTable, c.expected);
    ASSERT_EQ(noted.notes.size(), c.notes.size());
    for (std::size_t k = 0; k < c.notes.size(); ++k) {
      EXPECT_EQ(noted.notes[k].line, c.notes[k].first) << noted.notes[k].text;
      EXPECT_NE(noted.notes[k].text.find(c.notes[k].second), std::string::npos) << noted.notes[k].text;
    }
  }
  EXPECT_EQ(ScoreTableWarning("p.ini", {3, "x"}), "points file \"p.ini\", line 3: x");
  EXPECT_EQ(ScoreTableWarning("p.ini", {0, "holds no points"}), "points file \"p.ini\" holds no points");
  // A file of many stray lines gives twenty notes and one that counts the rest.
  std::string stray;
  for (int k = 0; k < 1000; ++k) stray += "7\r\n";
  const ScoreTableLoad many = LoadScoreTable(Fixture(stray));
  ASSERT_EQ(many.notes.size(), 21u);
  EXPECT_EQ(many.notes[20].text, "has 980 more lines not used as written");
  // A file that cannot be read is said too.
  EXPECT_NE(LoadScoreTable(dir_).notes.at(0).text.find("cannot be read"), std::string::npos);
}
