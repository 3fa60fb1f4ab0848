#pragma once
// The pictures of the installer and the uninstaller, found by name without
// regard to case: the skins of their pages, buttons and prompts
// (skinnames.h) and the prompt pictures, each of which holds a finished
// message (setuptexts.h). The programs are built with their pictures (the
// art library that the build draws); tests may give their own.
#include <span>
#include <string_view>

class TBitmap;

struct TSetupPicture {
  std::string_view Name;
  // A PNG or BMP picture.
  std::string_view Bytes;
};

class TSetupPictures {
public:
  explicit TSetupPictures(std::span<const TSetupPicture> pictures) : pictures_(pictures) {}

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Loads the picture into `target`; false, leaving `target` as it was,
  // when there is no picture of that name or it cannot be read.
  bool Load(std::string_view name, TBitmap& target) const;

private:
  const TSetupPicture* Find(std::string_view name) const;

  std::span<const TSetupPicture> pictures_;
};
