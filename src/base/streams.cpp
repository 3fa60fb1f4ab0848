#include "base/streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/limits/workaccount.h"
#include "base/scratchnames.h"

namespace {

constexpr std::size_t kFileBuffer = 64 * 1024;

// What page work writes to disk is charged to its account as the bytes
// reach a file (base/limits/workaccount.h); a refused write writes nothing.
void chargeWritten(std::int64_t bytes) {
  if (!limits::ChargeWrite(bytes)) throw EStreamError("Stream write refused: the page's work may write no more now");
}

}  // namespace

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (Write(buffer, count) != count) throw EStreamError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  char buffer[65536];
  std::int64_t done = 0;
  while (done < count) {
    std::int64_t n = std::min<std::int64_t>(count - done, sizeof buffer);
    source.ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    done += n;
  }
  return done;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || position_ >= Size()) return 0;
  std::int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t end = position_ + count;
  if (end > Size()) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : Size();
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::filesystem::path& file) {
  data_ = ReadFileBytes(file);
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::filesystem::path& file) const { WriteFileBytes(file, data_); }

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  data_.resize(static_cast<std::size_t>(source.Size()));
  source.ReadBuffer(data_.data(), Size());
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& target) const {
  target.WriteBuffer(data_.data(), static_cast<std::int64_t>(data_.size()));
}

TFileStream::TFileStream(const std::filesystem::path& file, FileMode mode) {
  auto fail = [&](const std::string& why) { throw EStreamError("Cannot open file \"" + file.string() + "\". " + why); };
  if (mode == FileMode::CreateNoLink) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) fail(errno == ELOOP ? "It is a symbolic link." : std::strerror(errno));
    file_ = fdopen(fd, "w+b");
    if (!file_) ::close(fd);
  } else {
    const char* how = mode == FileMode::OpenRead ? "rb" : mode == FileMode::Create ? "w+b" : "r+b";
    file_ = std::fopen(file.c_str(), how);
  }
  if (!file_) fail(std::strerror(errno));
  // Pieces of a few kilobytes each written in a row (a download's, as they
  // arrive) go to the system in writes of this size rather than of the file
  // system's block. Reading keeps the block: a package is read in small
  // pieces at many places, and each move drops what the buffer held.
  if (mode != FileMode::OpenRead) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kFileBuffer);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kFileBuffer);
  }
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    fail("It is a directory.");
  }
}

TFileStream::~TFileStream() {
  if (file_) std::fclose(file_);
}

void TFileStream::Close() {
  if (file_ && std::fclose(std::exchange(file_, nullptr)) != 0) throw EStreamError("Stream write error");
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  chargeWritten(count);
  return static_cast<std::int64_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  if (fseeko(file_, offset, whence) != 0) throw EStreamError("Stream seek error");
  return ftello(file_);
}

std::int64_t TFileStream::Size() {
  off_t here = ftello(file_);
  fseeko(file_, 0, SEEK_END);
  off_t size = ftello(file_);
  fseeko(file_, here, SEEK_SET);
  return size;
}

void TFileStream::SetSize(std::int64_t size) {
  std::fflush(file_);
  if (ftruncate(fileno(file_), size) != 0) throw EStreamError("Stream size error");
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  TFileStream in(file, FileMode::OpenRead);
  std::string bytes(static_cast<std::size_t>(in.Size()), '\0');
  in.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

std::string ReadRegularFileBytes(const std::filesystem::path& file) {
  auto fail = [&](const std::string& why) { throw EStreamError("Cannot read file \"" + file.string() + "\". " + why); };
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) fail("It is not a regular file.");
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(std::strerror(errno));
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, FileMode mode) {
  // Refused before the file is opened, which would empty it.
  if (!limits::WriteFits(static_cast<std::int64_t>(bytes.size())))
    chargeWritten(static_cast<std::int64_t>(bytes.size()));
  TFileStream out(file, mode);
  out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  out.Close();
}

namespace {

int LockWaiting(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Removes the scratch file `found` of a writer `maker` once that writer has
// ended; a scratch file that is no regular file is no writer's.
void RemoveIfWriterEnded(const std::filesystem::path& found, pid_t maker, const EndedScratch& ended) {
  const int fd = ::open(found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ScratchMakerEnded(fd, maker) &&
      ::lstat(found.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    if (ended) ended(found, opened);
    ::unlink(found.c_str());
  }
  ::close(fd);
}

}  // namespace

// The writer holds the lock on its scratch file from its making until the
// rename, so that a sweep leaves it be; a sweep that held the lock for the
// moment it looked keeps the writer waiting no longer than that.
ReplacingFile::ReplacingFile(const std::filesystem::path& file)
    : file_(file),
      path_((file.parent_path() / ScratchTemplate(ReplacingScratchStem(file.filename().string()))).string()),
      fd_(mkstemp(path_.data())) {
  if (fd_ < 0) throw EStreamError("Cannot create a file beside \"" + file.string() + "\". " + std::strerror(errno));
  LockWaiting(fd_);
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) ::unlink(path_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

void ReplacingFile::Write(std::string_view bytes) {
  chargeWritten(static_cast<std::int64_t>(bytes.size()));
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EStreamError("Stream write error");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The file is closed before the rename, so that an error that only its
// closing reports keeps the old file; a copy of the descriptor holds the
// lock until the rename is done.
void ReplacingFile::Close(mode_t mode) {
  if (closed_) return;
  closed_ = true;
  const int lock = ::dup(fd_);
  const bool written = lock >= 0 && ::fchmod(fd_, mode) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = lock;
  if (!written || !closed) throw EStreamError("Stream write error");
}

void ReplacingFile::Commit(mode_t mode) {
  Close(mode);
  if (::rename(path_.c_str(), file_.c_str()) != 0)
    throw EStreamError("Cannot replace file \"" + file_.string() + "\". " + std::strerror(errno));
  committed_ = true;
}

bool ReplacingFile::CommitNew(mode_t mode, const std::filesystem::path& target) {
  Close(mode);
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    throw EStreamError("Cannot create file \"" + target.string() + "\". " + std::strerror(errno));
  }
  committed_ = true;
  return true;
}

bool ReplacingFile::LinkNew(mode_t mode, const std::filesystem::path& target) {
  Close(mode);
  if (::link(path_.c_str(), target.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  // A file system that gives no file a second name (FAT) takes the rename:
  // the target is kept, with no scratch file to tell it by after a kill.
  if (errno == EPERM || errno == EOPNOTSUPP) return CommitNew(mode, target);
  throw EStreamError("Cannot create file \"" + target.string() + "\". " + std::strerror(errno));
}

std::string ReplacingScratchStem(std::string_view fileName) { return std::string(fileName) + ".goreader-scratch-"; }

bool IsReplacingScratchOf(std::string_view name, std::string_view fileName) {
  return ScratchMaker(name, ReplacingScratchStem(fileName), true).has_value();
}

void RemoveReplacingScratch(const std::filesystem::path& file, const EndedScratch& ended) {
  const std::string stem = ReplacingScratchStem(file.filename().string());
  std::error_code ec;
  for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (std::optional<pid_t> maker = ScratchMaker(it->path().filename().string(), stem, true))
      RemoveIfWriterEnded(it->path(), *maker, ended);
}

void ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  struct stat info {};
  mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ReplacingFile scratch(file);
  scratch.Write(bytes);
  scratch.Commit(mode);
}

void ReplaceFileBytesAndSweep(const std::filesystem::path& file, std::string_view bytes) {
  ReplaceFileBytes(file, bytes);
  RemoveReplacingScratch(file);
}
