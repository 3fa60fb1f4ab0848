#pragma once
// The window directory on Unix-domain sockets in a private folder of the
// user. Each window listens on "h<handle>.sock" and publishes its title in
// "h<handle>.title". A message is one frame: the sender's handle and the
// byte count (32-bit little-endian each), then the text and its zero byte;
// the receiver answers one byte once its handler has returned. Receivers
// serve peers of their own user only and refuse frames above
// kMaxCopyDataSize. While a send waits for its answer it serves the windows
// of its own directory, as a waiting sender serves the messages sent to its
// own windows, so that a program sending to another window of its own, or two programs sending
// to each other, do not wait on each other.
#include <functional>
#include <map>
#include <memory>

#include "base/random.h"
#include "platform/uniquefd.h"
#include "platform/windowdirectory.h"

// A descriptor watched by the event loop, until the watch is freed.
class ReadWatch {
public:
  virtual ~ReadWatch() = default;
};
// Calls `ready` on the user-interface thread whenever `fd` can be read.
using ReadWatchFactory = std::function<std::unique_ptr<ReadWatch>(int fd, std::function<void()> ready)>;

// The largest frame text taken, zero byte included: far above any command
// the programs exchange, and the most that a peer can make a receiver hold.
inline constexpr std::int32_t kMaxCopyDataSize = 64 * 1024;

class SocketWindowDirectory : public WindowDirectory {
public:
  // Without `watch`, messages reach this directory's windows only while it
  // sends.
  explicit SocketWindowDirectory(std::filesystem::path folder, ReadWatchFactory watch = {});
  ~SocketWindowDirectory() override;

  std::int32_t Register(std::string_view title, Receiver receiver) override;
  void SetTitle(std::int32_t handle, std::string_view title) override;
  void Unregister(std::int32_t handle) override;
  std::int32_t FindWindow(std::string_view title) override;
  bool Send(std::int32_t sender, std::string_view title, std::string_view text) override;

private:
  struct Window {
    std::string Title;
    UniqueFd Listener;
    Receiver OnMessage;
    std::unique_ptr<ReadWatch> Watch;
  };
  struct Connection {
    std::int32_t Handle = 0;
    UniqueFd Socket;
    std::string Frame;
    bool Delivering = false;
    std::unique_ptr<ReadWatch> Watch;
  };

  std::filesystem::path SocketFile(std::int32_t handle) const;
  std::filesystem::path TitleFile(std::int32_t handle) const;
  void RemoveEntry(std::int32_t handle) const;
  void RemoveStaleEntries();
  // FindWindow passing over the window `skipped` (0: none).
  std::int32_t FindWindowBut(std::string_view title, std::int32_t skipped);
  bool SendTo(std::int32_t handle, std::int32_t sender, std::string_view text);
  // Serves this directory's windows for at most `timeoutMs` or until `fd`
  // (when >= 0) shows one of `events`; gives the events seen on `fd`.
  short Pump(int timeoutMs, int fd, short events);
  void Accept(std::int32_t handle);
  void Read(int fd);
  void Deliver(const std::shared_ptr<Connection>& connection);

  std::filesystem::path folder_;
  ReadWatchFactory watch_;
  TRandom random_;
  std::map<std::int32_t, std::shared_ptr<Window>> windows_;
  std::map<int, std::shared_ptr<Connection>> connections_;
};

// True when the peer of the connected socket `fd` runs as this process's
// user.
bool PeerIsSameUser(int fd);
