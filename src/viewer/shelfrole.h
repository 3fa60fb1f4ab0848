#pragma once
// What the shelf command family asks of the page view: the shelf file its
// host gave it, what the work that runs now may do to the shelf, and the
// shelf popup.
#include <string>

#include "base/pagerights.h"

class ShelfRole {
public:
  virtual ~ShelfRole() = default;

  virtual const std::string& ShelfFileName() const = 0;
  // The rights of the page whose work runs now (pagerights.h).
  virtual PageRights Rights() const = 0;
  // The shelf popup for the book's record, for the books' ids, and the
  // book's move to the named shelf.
  virtual void ChooseShelfForBook(const std::string& Record, int ID) = 0;
  virtual void ChooseShelfForBooks(const std::string& IDs, int FirstID) = 0;
  virtual void MoveBookToShelf(const std::string& Record, const std::string& Shelf) = 0;
};
