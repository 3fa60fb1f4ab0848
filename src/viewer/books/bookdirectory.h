#pragma once
// The directory of the book a view shows, read once per book file. Every
// look-up of a member (pictures, texts, sounds, script streams, the label)
// goes through it, so that a page naming many members of a large book
// costs one directory read, not one per look-up. The directory is read
// again only for another book or when the file changed (its size or the
// time it was written).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

private:
  std::string name_;
  std::uintmax_t size_ = 0;
  std::filesystem::file_time_type written_{};
  std::unique_ptr<TZIPPackage> book_;
};
