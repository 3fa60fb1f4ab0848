#pragma once
// The setup programs' prompt pictures: a round sign ("!" or "?") beside the
// lines of a message, drawn at build time for the prompts that name a
// picture and at run time for a message text, so that both look alike; and
// putting such a picture into a prompt's image, centred in the box that the
// prompt keeps for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

class TBitmap;
class TImage;
class TSetupPictures;

// The size of the installer's message prompts' pictures.
inline constexpr int kPromptPictureWidth = 333;
inline constexpr int kPromptPictureHeight = 121;

// A picture of `width` x `height` with the sign and the lines (GBK), one
// under the other, beside it.
std::unique_ptr<TBitmap> DrawPromptPicture(int width, int height, char sign, const std::vector<std::string>& lines);
// A message prompt's picture for a message text (GBK): the sign "!" and the
// text wrapped beside it.
std::unique_ptr<TBitmap> DrawMessagePicture(std::string_view text);

// False, leaving the image as it was, when there is no such picture.
bool ShowPromptPicture(TImage& image, const TSetupPictures& pictures, std::string_view name, TRect box);
// Puts `picture` into the image, centred in `box`.
void ShowPicture(TImage& image, const TBitmap& picture, TRect box);
