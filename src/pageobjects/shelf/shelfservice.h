#pragma once
// The shelf file as the page view asks for it (viewer/bookshelf.h), on the
// shelf-file model. A program installs it with
// ScopedService<BookShelves>.
#include "viewer/bookshelf.h"

class ShelfFileShelves : public BookShelves {
public:
  // A file that fails to load part-way keeps the shelves read before the
  // fault, and is never written over.
  std::unique_ptr<BookShelf> Open(const std::string& ShelfFile) override;
};
