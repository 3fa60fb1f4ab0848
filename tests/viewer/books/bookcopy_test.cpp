// A fetched book copied into data\: a copy that fails or is killed midway
// leaves no book file there, and what a killed copy left goes at the next
// copy, which then takes the book's own name; a person's files stay.
#include "viewer/books/bookcopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>

#include "base/streams.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kBookSize = 256 * 1024;

class BookCopy : public ::testing::Test {
protected:
  void SetUp() override {
    std::string bytes(kBookSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    book = bytes;
    received = install.write("cache/received", book);
    for (const char* own : kOwnFiles) install.write(std::string("data/") + own, "kept");
  }

  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(install.path() / "data")) names.insert(entry.path().filename());
    return names;
  }

  // A person's files beside the books, which no copy touches.
  static constexpr const char* kOwnFiles[] = {"b.zvk.part", "fetched-book.backup", "notes.txt"};
  std::set<std::string> OwnFiles() const { return {std::begin(kOwnFiles), std::end(kOwnFiles)}; }

  TempInstall install;
  std::string book;
  fs::path received;
};

// The copy run in a child that the file size limit kills halfway through
// it, as a kill or a power cut at that moment would.
void CopyKilledMidway(const fs::path& received) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{kBookSize / 2, kBookSize / 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    CopyBookToData(received, "b.zvk");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

}  // namespace

TEST_F(BookCopy, ACopyKilledMidwayLeavesNoBookAndTheNextTakesItsName) {
  CopyKilledMidway(received);
  if (HasFatalFailure()) return;
  for (const std::string& name : DataFiles()) EXPECT_FALSE(name.ends_with(".zvk")) << name;

  const CopiedBook copied = CopyBookToData(received, "b.zvk");
  EXPECT_EQ(copied.Name, "b.zvk");
  std::set<std::string> expected = OwnFiles();
  expected.insert("b.zvk");
  EXPECT_EQ(DataFiles(), expected);
  EXPECT_TRUE(ReadFileBytes(install.path() / "data" / "b.zvk") == book);
}

TEST_F(BookCopy, ACopyThatFailsLeavesNothing) {
  CopiedBook copied;
  {
    FullDisk full(kBookSize / 2);
    copied = CopyBookToData(received, "b.zvk");
  }
  EXPECT_EQ(copied.Name, std::nullopt);
  EXPECT_EQ(copied.Why, CopiedBook::NotSaved);
  EXPECT_EQ(DataFiles(), OwnFiles());
}
