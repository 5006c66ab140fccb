// SPDX-License-Identifier: MIT
// The host-files module's rewrites given piece by piece and its additions at
// the end of a file: all or nothing, and a file it cannot read is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e.h"
#include "platform/host_files.h"

namespace fs = std::filesystem;

TEST(HostFiles, APieceByPieceRewriteIsWholeOrNothing) {
  const std::string path = e2e::MakeTempDir("host-files-pieces") + "/file";
  e2e::WriteFile(path, "old line\n");
  const auto pieces = [](bool sourceFails) {
    return
        [sourceFails](const platform::PutBytes& put) { return put("old line\n") && !sourceFails && put("new line\n"); };
  };
  for (long failAfter : {0L, 5L, 9L, 12L}) {  // in the first piece, at its end, in the second
    EXPECT_FALSE(platform::ReplaceFileWith(path, pieces(false), failAfter)) << failAfter;
    EXPECT_EQ(e2e::ReadFile(path), "old line\n") << failAfter;
  }
  EXPECT_FALSE(platform::ReplaceFileWith(path, pieces(true)));
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left";
  EXPECT_TRUE(platform::ReplaceFileWith(path, pieces(false), 18));
  EXPECT_EQ(e2e::ReadFile(path), "old line\nnew line\n");
}

TEST(HostFiles, AnAdditionSeesTheLastByteAndLeavesWhatItCannotReadAlone) {
  const std::string dir = e2e::MakeTempDir("host-files-append");
  std::string seen;
  const auto tail = [&seen](std::optional<char> last) {
    seen += last ? *last : '-';
    return std::string("x\n");
  };
  using platform::AppendResult;
  EXPECT_EQ(platform::AppendToFile(dir + "/new", tail, 100), AppendResult::Done);
  EXPECT_EQ(platform::AppendToFile(dir + "/new", tail, 100), AppendResult::Done);
  EXPECT_EQ(e2e::ReadFile(dir + "/new"), "x\nx\n");
  e2e::WriteFile(dir + "/cut", "no line end");
  EXPECT_EQ(platform::AppendToFile(dir + "/cut", tail, 100), AppendResult::Done);
  e2e::WriteFile(dir + "/nul", std::string(1, '\0'));  // a last byte of 0 is no empty file
  EXPECT_EQ(platform::AppendToFile(dir + "/nul", tail, 100), AppendResult::Done);
  EXPECT_EQ(seen, std::string("-\nd") + '\0');

  e2e::WriteFile(dir + "/big", std::string(101, 'b'));
  EXPECT_EQ(platform::AppendToFile(dir + "/big", tail, 100), AppendResult::Unreadable);
  EXPECT_EQ(e2e::ReadFile(dir + "/big"), std::string(101, 'b'));
  fs::create_directory(dir + "/folder");
  EXPECT_EQ(platform::AppendToFile(dir + "/folder", tail, 100), AppendResult::Unreadable);
  EXPECT_EQ(platform::AppendToFile(dir + "/missing/file", tail, 100), AppendResult::Unreadable);

  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(dir + "/new", 100, bytes), platform::ReadResult::Read);
  EXPECT_EQ(bytes, "x\nx\n");
  EXPECT_EQ(platform::ReadWholeFile(dir + "/gone", 100, bytes), platform::ReadResult::Missing);
  EXPECT_EQ(platform::ReadWholeFile(dir + "/big", 100, bytes), platform::ReadResult::Unreadable);
  EXPECT_EQ(platform::ReadWholeFile(dir + "/folder", 100, bytes), platform::ReadResult::Unreadable);
}
