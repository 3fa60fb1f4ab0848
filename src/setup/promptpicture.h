#pragma once
// Puts a prompt picture into a prompt's image, centred in the box that the
// prompt keeps for it.
#include <string_view>

#include "base/geometry.h"

class TImage;
class TSetupPictures;

// False, leaving the image as it was, when there is no such picture.
bool ShowPromptPicture(TImage& image, const TSetupPictures& pictures, std::string_view name, TRect box);
