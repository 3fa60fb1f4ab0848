#pragma once
// The shelf file as the page view asks for it (viewer/books/bookshelf.h), on the
// shelf-file model. A program installs it with
// ScopedService<BookShelves>.
#include "viewer/books/bookshelf.h"

class ShelfFileShelves : public BookShelves {
public:
  // A file that fails to load part-way keeps the shelves read before the
  // fault for reading, and is never written over: every change is refused
  // (answers false or nothing), so that no change is reported that the
  // file would not keep and no package goes while its record stays.
  std::unique_ptr<ShelfCatalog> Open(const std::string& ShelfFile) override;
};
