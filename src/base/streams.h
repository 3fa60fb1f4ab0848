#pragma once
// Byte streams with the class library's shape: a position, a size, reads
// and writes of exact bytes. Errors throw EStreamError.
#include <sys/stat.h>
#include <sys/types.h>
#include <cstdint>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EStreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class SeekOrigin { Begin, Current, End };

class TStream {
public:
  virtual ~TStream() = default;
  // Reads up to `count` bytes; returns how many came.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
  virtual std::int64_t Size() = 0;
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(std::int64_t pos) { Seek(pos, SeekOrigin::Begin); }
  // Reads or writes exactly `count` bytes or throws.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  void WriteString(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
  // Copies `count` bytes from `source` (count 0: the whole source from its
  // start); returns the number copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;

  void Clear();
  const char* Memory() const { return data_.data(); }
  char* Memory() { return data_.data(); }
  // The whole content as bytes.
  const std::string& Bytes() const { return data_; }
  void LoadFromFile(const std::filesystem::path& file);
  void SaveToFile(const std::filesystem::path& file) const;
  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& target) const;

private:
  std::string data_;
  std::int64_t position_ = 0;
};

// CreateNoLink is Create for names that pages, books and scripts give: it
// refuses a name that is a symbolic link, so that a write never lands where
// a planted link points (a dangling one included).
enum class FileMode { OpenRead, OpenWrite, OpenReadWrite, Create, CreateNoLink };

class TFileStream : public TStream {
public:
  // A directory is refused in every mode: it is no file to read or write.
  TFileStream(const std::filesystem::path& file, FileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t size) override;
  // Writes out what the buffer holds and closes the file; the stream is not
  // used after. A write the disk did not take (it filled up) throws, where
  // the destructor, which closes a stream still open, says nothing: a writer
  // whose file must be whole ends with this.
  void Close();

private:
  // Closed before its buffer goes.
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
};

// Whole-file helpers for exact bytes.
std::string ReadFileBytes(const std::filesystem::path& file);
// The bytes of a file that must be a regular file, opened without waiting:
// a pipe or a device in its place, which could keep the reader waiting or
// never end, throws EStreamError as a folder does.
std::string ReadRegularFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, FileMode mode = FileMode::Create);
// A file written under a scratch name beside `file` and renamed over it
// once complete, so that a failed or abandoned write leaves the old file
// (or its absence) as it was; the rename replaces a link standing at
// `file` instead of following it. The scratch name is the file's name, a
// marker of our writers, the writer's process id and six letters or digits
// (base/scratchnames.h), and the writer holds a lock on it until the
// rename: a sweep never takes a live writer's scratch file.
class ReplacingFile {
public:
  explicit ReplacingFile(const std::filesystem::path& file);
  // Removes the scratch file unless Commit renamed it.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes);
  // The scratch file, for a writer that fills it by a copy of another file.
  const std::string& ScratchPath() const { return path_; }
  // Gives the file its permissions and renames it over `file`.
  void Commit(mode_t mode);
  // Gives the file its permissions and renames it to `target` only when
  // nothing stands there (a file, a folder or a link): false when
  // something does, the scratch file staying for another name.
  bool CommitNew(mode_t mode, const std::filesystem::path& target);
  // Gives the file its permissions and makes `target` a second name of it
  // only when nothing stands there: false when something does. The scratch
  // name stays, locked, until the writer ends, so that a sweep tells a
  // `target` whose writer was killed before it was done with it by the
  // dead scratch file it shares. On a file system that gives a file no
  // second name, the scratch file is renamed to `target` (CommitNew).
  bool LinkNew(mode_t mode, const std::filesystem::path& target);

private:
  // Gives the file its permissions and closes it, once.
  void Close(mode_t mode);

  std::filesystem::path file_;
  std::string path_;
  int fd_;
  bool closed_ = false;
  bool committed_ = false;
};

// What the scratch names of the writers of `fileName` begin with: the name
// and a marker that only they use.
std::string ReplacingScratchStem(std::string_view fileName);
// Whether `name` is a scratch name that a ReplacingFile of `fileName`
// takes. ASCII case does not count, as in the path rule. Names that a
// person gives a backup ("x.backup", "x.old001", "x.Ab12Cd") are not.
bool IsReplacingScratchOf(std::string_view name, std::string_view fileName);
// A scratch file of a writer that has ended, and its status, heard before
// it goes while no other sweep can take it.
using EndedScratch = std::function<void(const std::filesystem::path& scratch, const struct stat& status)>;
// Removes the scratch files of `file` that writers which have ended (killed
// before they renamed them) left in its folder; those of writers still at
// work stay, and so does what is no regular file.
void RemoveReplacingScratch(const std::filesystem::path& file, const EndedScratch& ended = {});

// Writes `bytes` to a new file beside `file` and then renames it over
// `file`, so that a failed write leaves the old file whole. An existing
// file's permissions carry over.
void ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);
// ReplaceFileBytes, and then RemoveReplacingScratch: for the files that the
// reader writes (the shelf, the record index, the notes), so that the
// scratch files of a writer killed before it ended go at the next save.
void ReplaceFileBytesAndSweep(const std::filesystem::path& file, std::string_view bytes);
