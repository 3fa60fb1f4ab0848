#include "viewer/media/pagepictures.h"

#include <exception>

#include "base/gbk.h"

namespace {

// The pixels (shared, not copied), size and format of `from`; the
// transparency settings of `to` stay, as a bitmap that loads a picture
// keeps them.
void CopyPicture(const TBitmap& from, TBitmap& to) {
  const bool transparent = to.Transparent();
  const TTransparentMode mode = to.TransparentMode();
  const TColor colour = to.TransparentColor();
  to.Assign(from);
  to.SetTransparent(transparent);
  if (mode == tmFixed) to.SetTransparentColor(colour);
  else to.SetTransparentMode(tmAuto);
}

}  // namespace

void PagePictures::Provide(TBitmap& bitmap, const std::string& name, const Decode& decode) {
  const std::string key = gbk::upper(name);
  if (auto known = pictures_.find(key); known != pictures_.end()) {
    if (known->second) CopyPicture(*known->second, bitmap);
    return;
  }
  auto picture = std::make_unique<TBitmap>();
  try {
    if (!decode(*picture, Free())) return;
  } catch (const std::exception&) {
    pictures_.emplace(key, nullptr);
    throw;
  }
  pixels_ += std::int64_t{picture->Width()} * picture->Height();
  CopyPicture(*picture, bitmap);
  pictures_.emplace(key, std::move(picture));
}

void PagePictures::Clear() {
  pictures_.clear();
  pixels_ = 0;
}
