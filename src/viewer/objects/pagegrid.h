#pragma once
// A record grid on a page as page scripts shape it, beside the records
// that the game-server client adds. The page-object library's grid (a
// window control) implements it.
#include <string>

#include "net/goserver/recordgrid.h"

class PageGrid : public TRecordGrid {
public:
  // The row template; the next paint uses it.
  virtual void SetFormatString(const std::string& Template) = 0;
  // The record pinned as the first data row.
  virtual void SetKeyValue(const std::string& Attribute, const std::string& Value) = 0;
  // A record added later replaces the one with the same value of it.
  virtual void SetOnlyField(const std::string& Attribute) = 0;
  // The integer attribute that places records added later.
  virtual void SetSortName(const std::string& Attribute) = 0;
};
