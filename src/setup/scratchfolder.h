#pragma once
// A folder that a setup program makes under a scratch name
// (base/scratchnames.h) to work in, locked while it lives and removed with
// all it holds when it goes, unless it was moved into place under the name
// it was made for. A program killed while it worked there leaves it
// behind; a sweep removes those whose makers have ended, never one whose
// maker still works in it, also in the moment between its making and its
// lock.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/uniquefd.h"

class TScratchFolder {
public:
  // Makes the folder in `parent`: `stem`, this process's id, "-" and six
  // letters or digits, with the permissions `mode` leaves after the
  // process's mask. Made() is false when it cannot be made.
  TScratchFolder(const std::filesystem::path& parent, std::string_view stem, mode_t mode = 0700);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  // Moves the folder to `target` (in the same file system) unless something
  // stands there, and lets it stay there. 0 when moved, else the error:
  // EEXIST when something stands at `target`.
  int MoveTo(const std::filesystem::path& target);

  // Removes the folders of `stem` in `parent` that makers which have ended
  // left, with all they hold; those of other users stay.
  static void SweepEnded(const std::filesystem::path& parent, std::string_view stem);

private:
  std::filesystem::path path_;
  UniqueFd lock_;
};
