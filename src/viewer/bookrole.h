#pragma once
// What the command families that read the open book or the page's files
// ask of the page view.
#include <string>

#include "base/pagerights.h"

class TMemoryStream;

class BookRole {
public:
  virtual ~BookRole() = default;

  // The open book package; empty when none.
  virtual std::string PackageName() const = 0;
  // Fills the stream with the member of the open book, positioned at its
  // start; empty when there is no book or no such member. Gives the rights
  // of where it was read.
  virtual PageRights ReadBookMember(const std::string& Member, TMemoryStream& Stream) = 0;
  // Fills the stream with the named resource, positioned at its start;
  // empty when there is none. Gives the rights of where it was read.
  virtual PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) = 0;
};
