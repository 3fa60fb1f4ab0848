#include "base/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/scratchnames.h"
#include "base/stringlist.h"
#include "support/ended_writers.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream m;
  m.WriteString("hello");
  EXPECT_EQ(m.Position(), 5);
  m.SetPosition(1);
  m.WriteString("EY");
  EXPECT_EQ(m.Bytes(), "hEYlo");
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  char buf[4];
  m.SetPosition(0);
  EXPECT_EQ(m.Read(buf, 4), 2);
  EXPECT_THROW(m.ReadBuffer(buf, 1), EStreamError);
}

TEST(Streams, FileStreamKeepsExactBytes) {
  TempFolder dir;
  std::string bytes("a\0\r\n\xFF", 5);
  auto file = dir.write("x.bin", bytes);
  EXPECT_EQ(ReadFileBytes(file), bytes);
  {
    TFileStream f(file, FileMode::OpenReadWrite);
    f.Seek(-1, SeekOrigin::End);
    f.WriteString("Z");
    EXPECT_EQ(f.Size(), 5);
  }
  EXPECT_EQ(ReadFileBytes(file).back(), 'Z');
  EXPECT_THROW(TFileStream(dir.path() / "missing", FileMode::OpenRead), EStreamError);
}

TEST(Streams, FileStreamRefusesDirectoriesAndLinksWhereAsked) {
  TempFolder folder;
  for (FileMode mode : {FileMode::OpenRead, FileMode::OpenReadWrite, FileMode::Create, FileMode::CreateNoLink}) {
    try {
      TFileStream stream(folder.path(), mode);
      ADD_FAILURE() << "a directory opened as a file";
    } catch (const EStreamError& e) {
      EXPECT_NE(std::string(e.what()).find("directory"), std::string::npos) << e.what();
    }
  }
  std::filesystem::create_symlink(folder.path() / "target.txt", folder.path() / "link.txt");
  EXPECT_THROW(WriteFileBytes(folder.path() / "link.txt", "x", FileMode::CreateNoLink), EStreamError);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "target.txt"));
  WriteFileBytes(folder.path() / "plain.txt", "x", FileMode::CreateNoLink);
  EXPECT_EQ(ReadFileBytes(folder.path() / "plain.txt"), "x");
}

TEST(StringList, SplitsAtEveryLineEndAndJoinsWithCrLf) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[3], "d");
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  l.SetText("x\n\ny\n");
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l.IndexOf("Y"), 2);
  EXPECT_EQ(l.Text(), "x\r\n\r\ny\r\n");
  l.SetText("");
  EXPECT_EQ(l.Count(), 0);
}

TEST(Streams, ReplaceFileBytesSwapsInTheNewContentWhole) {
  namespace fs = std::filesystem;
  TempFolder folder;
  fs::path file = folder.write("book.zvk", "old content");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ReplaceFileBytes(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ReplaceFileBytes(folder.path() / "fresh", "x");
  EXPECT_EQ(ReadFileBytes(folder.path() / "fresh"), "x");
  EXPECT_THROW(ReplaceFileBytes(folder.path() / "missing/dir/file", "x"), EStreamError);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(folder.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // no scratch file left behind
}

// A disk that fills up before the last bytes a stream holds back reach the
// file fails the write, as a write that fails at once does: no short file
// is taken for saved, and a replaced file keeps its old content.
TEST(Streams, AWriteTheDiskCannotTakeWholeFails) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const fs::path plain = folder.write("plain.txt", "old"), replaced = folder.write("replaced.txt", "old");
  // More than the disk takes, fewer than a file stream holds back.
  const std::string bytes(10000, 'b');
  {
    FullDisk full(4096);
    EXPECT_THROW(WriteFileBytes(plain, bytes), EStreamError);
    EXPECT_THROW(ReplaceFileBytes(replaced, bytes), EStreamError);
  }
  EXPECT_EQ(ReadFileBytes(replaced), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// Scratch names carry a marker that only our writers use: the backups and
// copies that a person names beside our files are never taken for one.
TEST(Streams, OnlyOurWritersNamesAreScratchNames) {
  const struct {
    const char* name;
    bool scratch;
  } cases[] = {
      {"registry.ini.goreader-scratch-4242-Ab12Cd", true},
      {"REGISTRY.INI.goreader-scratch-4242-zzzzzz", true},
      {"registry.ini.backup", false},
      {"registry.ini.old001", false},
      {"registry.ini.Ab12Cd", false},
      {"registry.ini.goreader-scratch-4242-Ab12C", false},
      {"registry.ini.goreader-scratch--Ab12Cd", false},
      {"registry.ini.goreader-scratch-0-Ab12Cd", false},
      {"registry.ini.goreader-scratch-042-Ab12Cd", false},
      {"registry.ini.goreader-scratch-4x2-Ab12Cd", false},
      {"registry.ini.goreader-scratch-4242-Ab.2Cd", false},
      {"other.ini.goreader-scratch-4242-Ab12Cd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsReplacingScratchOf(c.name, "registry.ini"), c.scratch) << c.name;
}

// A sweep removes only what writers that have ended left: a writer at work
// keeps its scratch file, from its making (by its process id) to its
// rename (by its lock, which also keeps it where the id is another
// process-id space's).
TEST(Streams, ASweepRemovesOnlyTheScratchFilesOfWritersThatEnded) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const fs::path file = folder.write("registry.ini", "old");
  const std::string ended = EndedWritersScratch("registry.ini"), endedOther = EndedWritersScratch("REGISTRY.INI");
  folder.write(ended, "killed writer");
  folder.write(endedOther, "killed writer");
  const std::string unlocked = ScratchName(ReplacingScratchStem("registry.ini"), ::getpid(), "Zz99zz");
  folder.write(unlocked, "a writer between making and locking its file");
  const std::string lockedElsewhere = EndedWritersScratch("registry.ini", "Qq11qq");
  folder.write(lockedElsewhere, "a writer of another process-id space");
  const int held = ::open((folder.path() / lockedElsewhere).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  fs::create_directory(folder.path() / EndedWritersScratch("registry.ini", "Dd44dd"));
  for (const char* kept : {"registry.ini.backup", "registry.ini.old001", "registry.ini.Ab12Cd"})
    folder.write(kept, "mine");

  ReplacingFile writer(file);
  writer.Write("new");
  const std::size_t before = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
  RemoveReplacingScratch(file);
  EXPECT_FALSE(fs::exists(folder.path() / ended));
  EXPECT_FALSE(fs::exists(folder.path() / endedOther));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), before - 2);
  writer.Commit(0644);
  EXPECT_EQ(ReadFileBytes(file), "new");
  ::close(held);
}
