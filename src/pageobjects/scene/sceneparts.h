#pragma once
// The page view's parts from this library: pages show their scenes.
#include "viewer/page/viewerparts.h"

class ScenePageParts : public ViewerParts {
public:
  std::unique_ptr<PageScene> MakeScene() override;
};
