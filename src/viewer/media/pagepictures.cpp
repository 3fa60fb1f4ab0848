#include "viewer/media/pagepictures.h"

#include <algorithm>
#include <exception>

#include "base/gbk.h"

namespace {

constexpr std::string_view kCoverPrefix = "BLIST";
constexpr std::string_view kHostSchemesUpper[] = {"IMAGELIST://", "EMOTION://"};
constexpr std::string_view kHostSchemes[] = {"30://", "60://", "90://"};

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

std::string UpperExtension(std::string_view Name) {
  std::size_t folder = gbk::findLastOf(Name, "\\/");
  std::size_t dot = gbk::findLastOf(Name, ".");
  if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder)) return {};
  return gbk::upper(Name.substr(dot));
}

void ReadPagePicture(const std::string& Name, TMemoryStream& Bytes, TBitmap& Picture, std::int64_t MaxPixels) {
  // A GIF plays in its own object; asked for here (for its room, or as a
  // tiled background) it is its first frame, never a blank of its size that
  // a background would show black.
  if (UpperExtension(Name) == ".GIF" && !Bytes.Bytes().starts_with("GIF")) throw EInvalidGraphic("damaged GIF picture");
  Picture.LoadFromStream(Bytes, MaxPixels);
}

bool IsCoverPicture(std::string_view Name) { return gbk::upper(Name).starts_with(kCoverPrefix); }

bool IsHostPicture(std::string_view Name) {
  const std::string upper = gbk::upper(Name);
  return std::any_of(std::begin(kHostSchemesUpper), std::end(kHostSchemesUpper),
                     [&](std::string_view s) { return gbk::contains(upper, s); }) ||
         std::any_of(std::begin(kHostSchemes), std::end(kHostSchemes),
                     [&](std::string_view s) { return gbk::contains(Name, s); });
}
