/*
 * Runs host::SetAside against in-memory file systems and checks that it moves a file to a numbered
 * name beside it, returns the new path and logs a warning. One test walks a table of directories
 * that hold earlier copies, and looks at the chosen name as well as at which copies survive. The
 * other wraps the memory in a faulty file system, so that listing and then renaming fail while the
 * memory itself can still be filled and read directly.
 */
#include "host/storage/set_aside.h"

#include <gtest/gtest.h>

#include "host/core/log.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// In the last case six copies exist and the highest is 10, so the file becomes f_damaged11. Five
// copies stay, and f_damaged and f_damaged2 go as the lowest numbers. The numbers compare by
// value, though the listing sorts by name and puts 10 and 11 before 3.
TEST(SetAside, TakesTheNumberPastTheHighestCopyAndKeepsOnlyTheNewest) {
  const struct {
    std::vector<std::string> existing;
    std::string expected;
    std::vector<std::string> remaining;  // besides "f" itself, which is moved
  } cases[] = {
      {{}, "f_damaged", {"f_damaged"}},
      {{"f_damaged"}, "f_damaged2", {"f_damaged", "f_damaged2"}},
      // A gap is never filled: the lower number is the older copy.
      {{"f_damaged3"}, "f_damaged4", {"f_damaged3", "f_damaged4"}},
      // Names that only start like a copy are not copies.
      {{"f_damaged_old", "f_damaged02", "f_damaged1"}, "f_damaged",
       {"f_damaged", "f_damaged02", "f_damaged1", "f_damaged_old"}},
      {{"f_damaged", "f_damaged2", "f_damaged3", "f_damaged4", "f_damaged5", "f_damaged10"}, "f_damaged11",
       {"f_damaged10", "f_damaged11", "f_damaged3", "f_damaged4", "f_damaged5"}},
  };
  for (const auto& c : cases) {
    host::MemoryFileSystem fs;
    host::LogCapture log;
    // Old copies get contents of their own, so finding "new" under the expected name proves the
    // move.
    for (const auto& name : c.existing) fs.PutFile("/d/" + name, Bytes("old " + name));
    fs.PutFile("/d/f", Bytes("new"));
    EXPECT_EQ(host::SetAside(fs, "/d/f", "/d/f_damaged", "The file"), "/d/" + c.expected);
    EXPECT_EQ(fs.FileBytes("/d/" + c.expected), Bytes("new"));
    EXPECT_EQ(fs.List("/d"), c.remaining) << c.expected;
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "The file set aside as /d/" + c.expected));
  }
}

TEST(SetAside, WithoutAListingStillMissesEveryEarlierCopy) {
  host::MemoryFileSystem memory;
  host::FaultyFileSystem fs(memory);
  memory.PutFile("/d/f_damaged", Bytes("first"));
  memory.PutFile("/d/f", Bytes("second"));
  fs.Plan().FailAlways(host::FileOp::List, host::FaultKind::IoError);
  host::LogCapture log;
  EXPECT_EQ(host::SetAside(fs, "/d/f", "/d/f_damaged", "The file"), "/d/f_damaged2");
  EXPECT_EQ(memory.FileBytes("/d/f_damaged"), Bytes("first"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Unable to list the copies of /d/f_damaged"));

  // A failed move leaves the file where it was.
  fs.Plan().FailAlways(host::FileOp::Rename, host::FaultKind::IoError);
  // The first call moved /d/f away, so it has to be put back before the failing move.
  memory.PutFile("/d/f", Bytes("third"));
  EXPECT_THROW(host::SetAside(fs, "/d/f", "/d/f_damaged", "The file"), host::FileSystemError);
  EXPECT_EQ(memory.FileBytes("/d/f"), Bytes("third"));
}

}  // namespace
