#pragma once
// The drawings of the installer's and the uninstaller's pictures: their
// pages, buttons and prompts in the skin's colours, and the prompt
// pictures, each holding a finished message. Drawing text needs a GUI
// application (fonts).
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"

struct TArtPicture {
  std::string Name;
  std::unique_ptr<TBitmap> Picture;
};

std::vector<TArtPicture> DrawSetupArt();
