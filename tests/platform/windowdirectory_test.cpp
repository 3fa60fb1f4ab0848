/*
 * Tests a window directory in which windows register under a title and receive text messages, from
 * this program or another one, through Unix sockets in a private folder. Each window leaves an
 * "h<handle>.sock" socket and an "h<handle>.title" file. A sender finds a window by its title,
 * connects, writes a frame made of the sender, the size and the text, and waits for a one-byte
 * answer. The tests use the directory from OpenWindowDirectory, a separate SocketWindowDirectory
 * standing for another program, hand-made sockets for silent or stale windows, and raw frames.
 * Messages from another program arrive only while the Qt event loop runs, so those tests pump it
 * with RunEventsUntil.
 */
#include "platform/windowdirectory.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "base/settings.h"
#include "base/streams.h"
#include "platform/fakes/recordingwindow.h"
#include "platform/socketwindowdirectory.h"
#include "platform/uniquefd.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kCentre = "Lumeka\xCF\xC2\xD4\xD8\xD6\xD0\xD0\xC4";  // Lumeka下载中心

// Runs the event loop until `done` holds (or long after it should have).
template <class Done>
void RunEventsUntil(Done done) {
  // There are 5000 passes of about 1 ms each, so the wait is bounded. If done() never holds, the
  // test goes on and fails on its checks instead of hanging.
  for (int i = 0; i < 5000 && !done(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Writes the four bytes least significant first. Int32(5) gives 05 00 00 00, and Int32(-1) gives
// four FF bytes, which the receiver reads as a negative size.
std::string Int32(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
  return out;
}

// The text carries no terminator, so Frame(5, "ab") is 4 + 4 + 2 = 10 bytes.
std::string Frame(std::int32_t sender, std::string_view text) {
  return Int32(sender) + Int32(static_cast<std::int32_t>(text.size())) + std::string(text);
}

UniqueFd Connect(const fs::path& socket) {
  // The UniqueFd returned is empty when connect fails, so callers check Valid() before using it.
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
  return fd;
}

// A socket entry made by hand, as another program leaves it: listening (but
// never answering) or already closed.
UniqueFd HandMadeWindow(const fs::path& folder, int handle, std::string_view title, bool listening) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (folder / ("h" + std::to_string(handle) + ".sock")).c_str());
  EXPECT_EQ(::bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket listens but never accepts, so a sender can connect yet never gets an answer.
  if (listening) {
    EXPECT_EQ(::listen(fd.Get(), 4), 0);
  }
  WriteFileBytes(folder / ("h" + std::to_string(handle) + ".title"), title);
  // Closing the descriptor after bind leaves a socket file that nothing serves, so a connect to it
  // is refused, as with a stale entry.
  if (!listening) fd.Reset();
  return fd;
}

// Members start in declaration order: folder needs temp, and directory needs folder. The
// destructor resets settings so that a timeout set by one test does not reach the next.
class WindowDirectoryTest : public ::testing::Test {
protected:
  ~WindowDirectoryTest() override { settings::Reset(); }

  fs::path SocketOf(std::int32_t handle) const { return folder / ("h" + std::to_string(handle) + ".sock"); }

  TempFolder temp;
  fs::path folder = temp.path() / "w";
  std::unique_ptr<WindowDirectory> directory = OpenWindowDirectory(folder);
};

}  // namespace

TEST_F(WindowDirectoryTest, AMessageSentByTitleArrivesOnceAndIsAnswered) {
  RecordingWindow centre(*directory, kCentre);
  RecordingWindow other(*directory, "other");
  EXPECT_GT(centre.Handle(), 0);
  EXPECT_NE(centre.Handle(), other.Handle());
  EXPECT_EQ(directory->FindWindow(kCentre), centre.Handle());
  EXPECT_TRUE(directory->Send(42, kCentre, "CLOSESELF"));
  EXPECT_EQ(centre.texts, std::vector<std::string>{"CLOSESELF"});
  EXPECT_EQ(centre.senders, std::vector<std::int32_t>{42});
  EXPECT_TRUE(other.texts.empty());
  // The folder is created with mode 0700, so only its owner can reach the sockets.
  EXPECT_TRUE(fs::is_socket(SocketOf(centre.Handle())));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowDirectoryTest, AWindowNeverSendsToItselfEvenUnderTheTitleSought) {
  RecordingWindow impostor(*directory, kCentre);
  // The only window with this title is the sender itself, so Send finds nobody to reach and
  // returns false.
  EXPECT_FALSE(directory->Send(impostor.Handle(), kCentre, "LOCALOPEN /"));
  EXPECT_TRUE(impostor.texts.empty());

  // Another window with the title is still reached, whichever was listed
  // first.
  RecordingWindow centre(*directory, kCentre);
  EXPECT_TRUE(directory->Send(impostor.Handle(), kCentre, "LOCALM"));
  EXPECT_TRUE(impostor.texts.empty());
  EXPECT_EQ(centre.texts, std::vector<std::string>{"LOCALM"});
}

TEST_F(WindowDirectoryTest, AnotherProgramsMessageArrivesThroughTheEventLoop) {
  RecordingWindow reader(*directory, "Lumeka\xD4\xC4\xB6\xC1\xC6\xF7");
  SocketWindowDirectory otherProgram(folder);
  // Send waits for the answer, and only this thread's event loop can deliver the message. It
  // therefore runs on another thread while this one pumps events.
  auto sent =
      std::async(std::launch::async, [&] { return otherProgram.Send(9, "Lumeka\xD4\xC4\xB6\xC1\xC6\xF7", "LOCALM"); });
  RunEventsUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(reader.texts, std::vector<std::string>{"LOCALM"});
  EXPECT_EQ(reader.senders, std::vector<std::int32_t>{9});
}

TEST_F(WindowDirectoryTest, FramesAreBoundedAndReadUpToTheirFirstZeroByte) {
  RecordingWindow window(*directory, "w");
  struct Case {
    const char* what;
    std::string bytes;
    bool answered;
    std::vector<std::string> texts;
  } cases[] = {
      {"text with a zero byte inside", Frame(5, std::string("ab\0cd\0", 6)), true, {"ab"}},
      {"empty text", Frame(5, std::string("\0", 1)), true, {""}},
      {"size above the bound", Int32(5) + Int32(kMaxCopyDataSize + 1) + "abc", false, {}},
      {"negative size", Int32(5) + Int32(-1), false, {}},
      {"frame cut short", Int32(5) + Int32(10) + "abc", false, {}},
  };
  // Each case opens a fresh connection. Clearing texts first keeps one case's deliveries out of
  // the next.
  for (const Case& c : cases) {
    window.texts.clear();
    UniqueFd peer = Connect(SocketOf(window.Handle()));
    ASSERT_TRUE(peer.Valid());
    ASSERT_EQ(::write(peer.Get(), c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
    ::shutdown(peer.Get(), SHUT_WR);
    ssize_t got = -1;
    char answer = 0;
    RunEventsUntil([&] {
      // recv returns -1 while nothing has come yet, 1 once the answer byte arrives, and 0 when the
      // receiver closes without answering.
      got = ::recv(peer.Get(), &answer, 1, MSG_DONTWAIT);
      return got >= 0;
    });
    EXPECT_EQ(got, c.answered ? 1 : 0) << c.what;
    EXPECT_EQ(window.texts, c.texts) << c.what;
  }
}

TEST_F(WindowDirectoryTest, PeersOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to start a peer as another user";
  RecordingWindow window(*directory, "w");
  // Let the other user reach the socket, so that only the receiver's check
  // stands in its way.
  for (const fs::path& open : {temp.path(), folder}) ::chmod(open.c_str(), 0711);
  ::chmod(SocketOf(window.Handle()).c_str(), 0777);
  // A child running as user 0 must be answered. A child running as 65534 must see no answer, exit
  // with 1, and leave no text delivered.
  for (uid_t uid : {0u, 65534u}) {
    window.texts.clear();
    pid_t child = ::fork();
    if (child == 0) {
      // The group changes before the user, because once root is given up the process can no longer
      // change its group. A failure is tolerated for uid 0.
      if (::setresgid(65534, 65534, 65534) != 0 && uid != 0) ::_exit(3);
      if (::setresuid(uid, uid, uid) != 0) ::_exit(3);
      UniqueFd peer = Connect(SocketOf(window.Handle()));
      // Exit codes: 3 means setting up the user failed, 2 means connect failed, 1 means send or
      // answer failed, 0 means answered.
      if (!peer.Valid()) ::_exit(2);
      std::string frame = Frame(1, std::string("QUIT\0", 5));
      // A refused peer may find the connection closed before it writes.
      if (::send(peer.Get(), frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
        ::_exit(1);
      char answer;
      ::_exit(::read(peer.Get(), &answer, 1) == 1 ? 0 : 1);
    }
    int status = -1;
    // The parent pumps events while it waits, because it is the side that must take the child's
    // message and answer it.
    RunEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), uid == 0 ? 0 : 1) << uid;
    EXPECT_EQ(window.texts, uid == 0 ? std::vector<std::string>{"QUIT"} : std::vector<std::string>{}) << uid;
  }
  ::chmod(temp.path().c_str(), 0700);
}

TEST_F(WindowDirectoryTest, UnknownAndSilentWindowsFail) {
  // A short timeout makes the send to the silent window fail quickly.
  settings::Set("windows.send_timeout_ms", "100");
  EXPECT_EQ(directory->FindWindow(kCentre), 0);
  EXPECT_FALSE(directory->Send(1, kCentre, "CLOSESELF"));
  RecordingWindow someone(*directory, "someone");  // makes the folder
  UniqueFd silent = HandMadeWindow(folder, 77, kCentre, true);
  // The title file and the listening socket are enough for FindWindow to list handle 77, even
  // though it never answers.
  EXPECT_EQ(directory->FindWindow(kCentre), 77);
  EXPECT_FALSE(directory->Send(1, kCentre, "CLOSESELF"));
  // A text of exactly kMaxCopyDataSize bytes is refused and never delivered.
  EXPECT_FALSE(directory->Send(1, "someone", std::string(kMaxCopyDataSize, 'x')));
  EXPECT_TRUE(someone.texts.empty());
}

TEST_F(WindowDirectoryTest, StaleEntriesAreCleaned) {
  RecordingWindow first(*directory, "first");
  HandMadeWindow(folder, 55, kCentre, false);
  HandMadeWindow(folder, 56, "other", false);
  // Looking up the centre title removes the closed entry h55 but leaves h56, whose title differs.
  EXPECT_EQ(directory->FindWindow(kCentre), 0);
  EXPECT_FALSE(fs::exists(folder / "h55.sock"));
  EXPECT_FALSE(fs::exists(folder / "h55.title"));
  EXPECT_TRUE(fs::exists(folder / "h56.title"));
  // Registering another window sweeps away the remaining closed entry.
  RecordingWindow second(*directory, "second");
  EXPECT_FALSE(fs::exists(folder / "h56.sock"));
  EXPECT_FALSE(fs::exists(folder / "h56.title"));
  // A separate directory on the same folder still finds the live window after the sweep.
  EXPECT_EQ(SocketWindowDirectory(folder).FindWindow("first"), first.Handle());
}

TEST_F(WindowDirectoryTest, TitlesChangeAndWindowsLeave) {
  std::vector<std::string> texts;
  std::int32_t handle =
      directory->Register("old", [&](std::int32_t, const std::string& text) { texts.push_back(text); });
  // The new title replaces the old one on disk, so another program finds the window only under
  // "new".
  directory->SetTitle(handle, "new");
  SocketWindowDirectory otherProgram(folder);
  EXPECT_EQ(otherProgram.FindWindow("old"), 0);
  EXPECT_EQ(otherProgram.FindWindow("new"), handle);
  directory->Unregister(handle);
  EXPECT_EQ(otherProgram.FindWindow("new"), 0);
  EXPECT_FALSE(fs::exists(SocketOf(handle)));
  EXPECT_TRUE(texts.empty());
}

TEST_F(WindowDirectoryTest, AWindowLeavingWhileHandlingStillAnswers) {
  RecordingWindow centre(*directory, kCentre);
  // The handler unregisters its window while handling the message, yet the sender still gets its
  // answer and Send returns true.
  centre.closeOn = "CLOSESELF";
  EXPECT_TRUE(directory->Send(3, kCentre, "CLOSESELF"));
  EXPECT_FALSE(centre.Registered());
  EXPECT_EQ(directory->FindWindow(kCentre), 0);
  EXPECT_FALSE(directory->Send(3, kCentre, "CLOSESELF"));
  EXPECT_EQ(centre.texts.size(), 1u);
}
