#pragma once
// The directory of the book a view shows, read once per book file. Every
// look-up of a member (pictures, texts, sounds, script streams, the label)
// goes through it, so that a page naming many members of a large book
// costs one directory read, not one per look-up. The directory is read
// again only for another book or when the file changed (its size or the
// time it was written).
//
// A member that page work reads is inflated once for each piece of work
// (its work account: a load, an event or a tick, with what it posted) and
// charged to it there; the same piece of work reading it again gets the
// kept bytes, so that a page loading one large member in a loop, or in a
// chain of requests, inflates it once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class TMemoryStream;
namespace limits {
class WorkAccount;
}
class TZIPPackage;

class BookDirectory {
public:
  BookDirectory();
  ~BookDirectory();
  BookDirectory(const BookDirectory&) = delete;
  BookDirectory& operator=(const BookDirectory&) = delete;

  // The package at the system path `archiveName`, opened; nullptr when the
  // name is empty or no file has it. A damaged package shows its message
  // once and then answers no member.
  TZIPPackage* Book(const std::string& archiveName);

  // The members' bytes kept for one piece of work at most; members beyond
  // are inflated at each read.
  static constexpr std::int64_t kMaxKeptBytes = std::int64_t{64} << 20;

  // Fills `stream` with the member of the book at `archiveName`, at
  // position 0; false, leaving the stream as it was, when there is no such
  // book or member. A damaged member gives an empty stream and its message.
  bool ReadMember(const std::string& archiveName, const std::string& member, TMemoryStream& stream);

private:
  void Forget();

  std::string name_;
  std::uintmax_t size_ = 0;
  std::filesystem::file_time_type written_{};
  std::unique_ptr<TZIPPackage> book_;
  // The members inflated for the work account `keptFor_`, by entry.
  std::map<int, std::string> kept_;
  std::int64_t keptBytes_ = 0;
  std::weak_ptr<limits::WorkAccount> keptFor_;
};
