#include "pageobjects/scene/scenecontrol.h"

std::unique_ptr<SceneControl> MakeSceneControl(const SceneControlSettings&) { return nullptr; }
