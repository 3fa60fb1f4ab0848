#pragma once
// The pictures that the installer and the uninstaller are built with,
// drawn at build time by the setupart tool.
#include <span>

#include "setup/setuppictures.h"

std::span<const TSetupPicture> SetupArt();
