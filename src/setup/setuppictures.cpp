/*
 * Finds a picture by the first GBK name match that ignores case, then decodes its bytes into a
 * bitmap.
 */
#include "setup/setuppictures.h"

#include "base/gbk.h"
#include "base/streams.h"
#include "platform/bitmap.h"

bool TSetupPictures::Load(std::string_view name, TBitmap& target) const {
  const TSetupPicture* picture = Find(name);
  if (!picture) return false;
  TMemoryStream bytes{std::string(picture->Bytes)};
  try {
    target.LoadFromStream(bytes);
  } catch (const EInvalidGraphic&) {
    return false;
  }
  return true;
}

const TSetupPicture* TSetupPictures::Find(std::string_view name) const {
  for (const TSetupPicture& picture : pictures_)
    if (gbk::equalsNoCase(picture.Name, name)) return &picture;
  return nullptr;
}
