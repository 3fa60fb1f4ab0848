#include "setup/promptpicture.h"

#include "platform/bitmap.h"
#include "platform/controls/image.h"
#include "setup/setuppictures.h"

bool ShowPromptPicture(TImage& image, const TSetupPictures& pictures, std::string_view name, TRect box) {
  TBitmap picture;
  if (!pictures.Load(name, picture)) return false;
  image.Picture().Assign(picture);
  image.SetBounds(box.Left + (box.Width() - picture.Width()) / 2, box.Top + (box.Height() - picture.Height()) / 2,
                  picture.Width(), picture.Height());
  image.Invalidate();
  return true;
}
