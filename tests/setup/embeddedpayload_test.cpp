#include "setup/embeddedpayload.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "base/settings.h"
#include "setup/setup_world.h"
#include "support/ended_writers.h"

namespace {

const std::string kProgram =
    "\x7F"
    "ELF program bytes";

// The tail that says the payload is `length` bytes long.
std::string Tail(long long length) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%016lld", length);
  return digits + std::string(kPayloadMark);
}

}  // namespace

// Items are streamed to their files: the reader program is larger than what
// a package inflates into memory.
TEST(EmbeddedPayload, WritesItemsFromThePackageAtTheProgramsEndAndLeavesNoCopy) {
  SetupWorld world;
  ScopedEnv tmp("TMPDIR", world.temp.path().string() + "/tmp");
  fs::create_directories(world.temp.path() / "tmp");
  const std::string package = PackageBytes(3, "TelvoReader.exe");
  const fs::path program = world.temp.write("installer", kProgram + package + Tail(package.size()));
  {
    TEmbeddedPayload payload(program);
    ASSERT_TRUE(payload.Ready());
    // The copy is gone as soon as it was read: an installer killed from
    // here on leaves nothing in the temporary folder.
    EXPECT_TRUE(fs::is_empty(world.temp.path() / "tmp"));
    const fs::path written = world.temp.path() / "TelvoReader.exe";
    settings::Set("package.max_member_bytes", "4");
    payload.Write("TelvoReader.exe", written);
    settings::Reset();
    EXPECT_EQ(ReadFileBytes(written), "bytes of the package");
    EXPECT_THROW(payload.Write("update.exe", world.temp.path() / "update.exe"), EStreamError);
    EXPECT_FALSE(fs::exists(world.temp.path() / "update.exe"));
  }
  EXPECT_TRUE(fs::is_empty(world.temp.path() / "tmp"));
}

TEST(EmbeddedPayload, AProgramWithoutAWholePayloadIsNotReady) {
  SetupWorld world;
  const std::string package = PackageBytes(3);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no tail", kProgram + package},
      {"longer than the file", package + Tail(package.size() + 1)},
      {"no length", kProgram + package + "         1234567" + std::string(kPayloadMark)},
      {"nothing", kProgram + Tail(0)},
      {"not a package", kProgram + "not a package" + Tail(13)},
      {"only a tail", Tail(0).substr(4)},
  };
  for (const auto& c : cases) {
    TEmbeddedPayload payload(world.temp.write("installer", c.bytes));
    EXPECT_FALSE(payload.Ready()) << c.what;
    EXPECT_THROW(payload.Write("x", world.temp.path() / "x"), EStreamError) << c.what;
  }
  EXPECT_FALSE(TEmbeddedPayload(world.temp.path() / "missing").Ready());
}

// A copy goes only when its installer has ended: another installer's copy
// stays from its making (by the installer's process id) until it is
// removed (by its lock, which also keeps it where the id is another
// process-id space's). Copies in an older naming stay.
TEST(EmbeddedPayload, CopiesThatKilledInstallersLeftAreSweptButNotOnesInUse) {
  SetupWorld world;
  ScopedEnv tmp("TMPDIR", world.temp.path().string() + "/tmp");
  const std::string killed = ScratchName(kPayloadFolderPrefix, EndedProcessId(), "Ab12Cd");
  const std::string making = ScratchName(kPayloadFolderPrefix, ::getpid(), "Mm00mm");
  const std::string locked = ScratchName(kPayloadFolderPrefix, EndedProcessId(), "Zz99zz");
  for (const std::string& copy : {killed, making, locked})
    world.temp.write("tmp/" + copy + "/installer.zvk", "an installer's copy");
  world.temp.write("tmp/goreader-setup-Ab12Cd/kept", "kept");
  world.temp.write("tmp/other/kept", "kept");
  const int inUse = ::open((world.temp.path() / "tmp" / locked).c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
  const std::string package = PackageBytes(3, "TelvoReader.exe");
  EXPECT_TRUE(TEmbeddedPayload(world.temp.write("installer", kProgram + package + Tail(package.size()))).Ready());
  ::close(inUse);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(world.temp.path() / "tmp"))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{making, locked, "goreader-setup-Ab12Cd", "other"}));
}

TEST(EmbeddedPayload, AMissingTemporaryFolderIsToldApartFromADamagedInstaller) {
  SetupWorld world;
  ScopedEnv tmp("TMPDIR", world.temp.path().string() + "/no such folder");
  const std::string package = PackageBytes(3, "TelvoReader.exe");
  TEmbeddedPayload payload(world.temp.write("installer", kProgram + package + Tail(package.size())));
  EXPECT_EQ(payload.State(), TPayloadState::NoTempSpace);
  EXPECT_THROW(payload.Write("TelvoReader.exe", world.temp.path() / "TelvoReader.exe"), EStreamError);
  EXPECT_EQ(TEmbeddedPayload(world.temp.write("damaged", kProgram + package)).State(), TPayloadState::Missing);
}
