#include "platform/socketwindowdirectory.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/settings.h"
#include "base/streams.h"
#include "platform/eventguard.h"
#include "platform/runtimefolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kListenBacklog = 16;
constexpr std::size_t kHeaderSize = 8;
constexpr int kDefaultSendTimeoutMs = 5000;
// A full listening queue is polled again after this pause.
constexpr int kConnectRetryMs = 10;
constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::string_view kTitleSuffix = ".title";

sockaddr_un Address(const fs::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& name = file.native();
  if (name.size() >= sizeof(address.sun_path))
    throw std::runtime_error("The window directory's path \"" + name + "\" is too long for a socket.");
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return address;
}

UniqueFd NewSocket() {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) throw std::runtime_error(std::string("Cannot make a socket. ") + std::strerror(errno));
  return fd;
}

// False only when nothing listens on `file` any more; a full queue still
// counts as a listener.
bool Listening(const fs::path& file) {
  UniqueFd fd = NewSocket();
  sockaddr_un address = Address(file);
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  return errno != ECONNREFUSED && errno != ENOENT && errno != ENOTSOCK;
}

// The handle of an entry "h<digits><suffix>", or 0.
std::int32_t HandleOf(const std::string& name, std::string_view suffix) {
  if (name.size() <= 1 + suffix.size() || name[0] != 'h' || !name.ends_with(suffix)) return 0;
  std::string_view digits = std::string_view(name).substr(1, name.size() - 1 - suffix.size());
  if (digits.size() > 10) return 0;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value > 0 && value <= INT32_MAX ? static_cast<std::int32_t>(value) : 0;
}

void PutInt32(std::string& out, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

std::int32_t GetInt32(std::string_view in) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(bits);
}

using SteadyClock = std::chrono::steady_clock;

int MsUntil(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

bool PeerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials &&
         credentials.uid == ::geteuid();
}

SocketWindowDirectory::SocketWindowDirectory(fs::path folder, ReadWatchFactory watch)
    : folder_(std::move(folder)), watch_(std::move(watch)) {}

SocketWindowDirectory::~SocketWindowDirectory() {
  while (!windows_.empty()) Unregister(windows_.begin()->first);
}

fs::path SocketWindowDirectory::SocketFile(std::int32_t handle) const {
  return folder_ / ("h" + std::to_string(handle) + std::string(kSocketSuffix));
}

fs::path SocketWindowDirectory::TitleFile(std::int32_t handle) const {
  return folder_ / ("h" + std::to_string(handle) + std::string(kTitleSuffix));
}

void SocketWindowDirectory::RemoveEntry(std::int32_t handle) const {
  ::unlink(TitleFile(handle).c_str());
  ::unlink(SocketFile(handle).c_str());
}

// A title is written only once its socket listens, so an entry whose socket
// does not listen belongs to a program that ended without removing it.
void SocketWindowDirectory::RemoveStaleEntries() {
  std::error_code ec;
  std::vector<std::int32_t> stale;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::int32_t handle = HandleOf(it->path().filename().string(), kTitleSuffix);
    if (handle != 0 && !windows_.contains(handle) && !Listening(SocketFile(handle))) stale.push_back(handle);
  }
  for (std::int32_t handle : stale) RemoveEntry(handle);
}

std::int32_t SocketWindowDirectory::Register(std::string_view title, Receiver receiver) {
  EnsurePrivateFolder(folder_);
  RemoveStaleEntries();
  // Handles are numbers of no meaning, drawn at random so that programs
  // registering at once rarely meet; the bind decides.
  constexpr int kAttempts = 64;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::int32_t handle = 1 + random_.Next(INT32_MAX - 1);
    if (windows_.contains(handle)) continue;
    fs::path socketFile = SocketFile(handle);
    sockaddr_un address = Address(socketFile);
    UniqueFd listener = NewSocket();
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      if (errno == EADDRINUSE) continue;
      throw std::runtime_error("Cannot make the window socket \"" + socketFile.string() + "\". " +
                               std::strerror(errno));
    }
    if (::listen(listener.Get(), kListenBacklog) != 0) {
      ::unlink(socketFile.c_str());
      throw std::runtime_error(std::string("Cannot listen for window messages. ") + std::strerror(errno));
    }
    try {
      ReplaceFileBytes(TitleFile(handle), title);
    } catch (...) {
      ::unlink(socketFile.c_str());
      throw;
    }
    auto window = std::make_shared<Window>(Window{std::string(title), std::move(listener), std::move(receiver), {}});
    if (watch_) window->Watch = watch_(window->Listener.Get(), [this, handle] { Accept(handle); });
    windows_[handle] = std::move(window);
    return handle;
  }
  throw std::runtime_error("No free window handle in \"" + folder_.string() + "\".");
}

void SocketWindowDirectory::SetTitle(std::int32_t handle, std::string_view title) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  ReplaceFileBytes(TitleFile(handle), title);
  it->second->Title = title;
}

void SocketWindowDirectory::Unregister(std::int32_t handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  RemoveEntry(handle);
  windows_.erase(it);
}

std::int32_t SocketWindowDirectory::FindWindow(std::string_view title) { return FindWindowBut(title, 0); }

std::int32_t SocketWindowDirectory::FindWindowBut(std::string_view title, std::int32_t skipped) {
  for (const auto& [handle, window] : windows_)
    if (handle != skipped && window->Title == title) return handle;
  if (!RunDroppingErrors([this] { EnsurePrivateFolder(folder_); })) return 0;
  std::error_code ec;
  std::vector<std::int32_t> candidates;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::int32_t handle = HandleOf(it->path().filename().string(), kTitleSuffix);
    if (handle == 0 || handle == skipped || windows_.contains(handle)) continue;
    std::string published;
    if (RunDroppingErrors([&] { published = ReadFileBytes(it->path()); }) && published == title)
      candidates.push_back(handle);
  }
  for (std::int32_t handle : candidates) {
    if (Listening(SocketFile(handle))) return handle;
    RemoveEntry(handle);
  }
  return 0;
}

bool SocketWindowDirectory::Send(std::int32_t sender, std::string_view title, std::string_view text) {
  if (text.size() + 1 > static_cast<std::size_t>(kMaxCopyDataSize)) return false;
  // A window that took another's title must not reach itself in its place.
  std::int32_t handle = FindWindowBut(title, sender);
  return handle != 0 && SendTo(handle, sender, text);
}

bool SocketWindowDirectory::SendTo(std::int32_t handle, std::int32_t sender, std::string_view text) {
  const auto deadline = SteadyClock::now() +
                        std::chrono::milliseconds(settings::GetInt("windows.send_timeout_ms", kDefaultSendTimeoutMs));
  UniqueFd fd = NewSocket();
  sockaddr_un address = Address(SocketFile(handle));
  while (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN || MsUntil(deadline) == 0) return false;
    Pump(kConnectRetryMs, -1, 0);
  }

  std::string frame;
  PutInt32(frame, sender);
  PutInt32(frame, static_cast<std::int32_t>(text.size() + 1));
  frame.append(text);
  frame.push_back('\0');
  for (std::size_t sent = 0; sent < frame.size();) {
    ssize_t n = ::send(fd.Get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN && MsUntil(deadline) > 0) {
      Pump(MsUntil(deadline), fd.Get(), POLLOUT);
    } else {
      return false;
    }
  }

  for (;;) {
    char answer = 0;
    ssize_t n = ::recv(fd.Get(), &answer, 1, 0);
    if (n == 1) return true;
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || MsUntil(deadline) == 0) return false;
    Pump(MsUntil(deadline), fd.Get(), POLLIN);
  }
}

short SocketWindowDirectory::Pump(int timeoutMs, int fd, short events) {
  std::vector<pollfd> polled{{fd, events, 0}};
  std::vector<std::int32_t> listeners;
  std::vector<int> sockets;
  for (const auto& [handle, window] : windows_) {
    polled.push_back({window->Listener.Get(), POLLIN, 0});
    listeners.push_back(handle);
  }
  for (const auto& [socket, connection] : connections_) {
    if (connection->Delivering) continue;
    polled.push_back({socket, POLLIN, 0});
    sockets.push_back(socket);
  }
  if (::poll(polled.data(), polled.size(), timeoutMs) <= 0) return 0;
  for (std::size_t i = 0; i < listeners.size(); ++i)
    if (polled[1 + i].revents != 0) Accept(listeners[i]);
  for (std::size_t i = 0; i < sockets.size(); ++i)
    if (polled[1 + listeners.size() + i].revents != 0) Read(sockets[i]);
  return polled[0].revents;
}

void SocketWindowDirectory::Accept(std::int32_t handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  std::shared_ptr<Window> window = it->second;
  // The window may go while a message is handled; its listener is then
  // closed and accept fails.
  while (window->Listener.Valid()) {
    UniqueFd socket(::accept4(window->Listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket.Valid()) {
      if (errno == EINTR) continue;
      return;
    }
    if (!PeerIsSameUser(socket.Get())) continue;
    int fd = socket.Get();
    auto connection = std::make_shared<Connection>();
    connection->Handle = handle;
    connection->Socket = std::move(socket);
    if (watch_) connection->Watch = watch_(fd, [this, fd] { Read(fd); });
    connections_[fd] = std::move(connection);
    Read(fd);
  }
}

void SocketWindowDirectory::Read(int fd) {
  auto it = connections_.find(fd);
  if (it == connections_.end() || it->second->Delivering) return;
  std::shared_ptr<Connection> connection = it->second;
  std::string& frame = connection->Frame;
  for (;;) {
    std::size_t wanted = kHeaderSize;
    if (frame.size() >= kHeaderSize) {
      std::int32_t size = GetInt32(std::string_view(frame).substr(4, 4));
      if (size < 0 || size > kMaxCopyDataSize) break;
      wanted += static_cast<std::size_t>(size);
      if (frame.size() == wanted) return Deliver(connection);
    }
    char chunk[4096];
    std::size_t room = std::min(sizeof chunk, wanted - frame.size());
    ssize_t n = ::recv(fd, chunk, room, 0);
    if (n > 0) {
      frame.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    break;  // the peer went before the frame was whole, or a read failed
  }
  connections_.erase(fd);
}

void SocketWindowDirectory::Deliver(const std::shared_ptr<Connection>& connection) {
  connection->Delivering = true;
  std::string_view frame = connection->Frame;
  std::int32_t sender = GetInt32(frame.substr(0, 4));
  std::string text(frame.substr(kHeaderSize));
  if (std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  if (auto it = windows_.find(connection->Handle); it != windows_.end()) {
    std::shared_ptr<Window> window = it->second;
    RunShowingErrors([&] { window->OnMessage(sender, text); });
    char answer = 1;
    ::send(connection->Socket.Get(), &answer, 1, MSG_NOSIGNAL);
  }
  int fd = connection->Socket.Get();
  if (auto it = connections_.find(fd); it != connections_.end() && it->second == connection) connections_.erase(it);
}
