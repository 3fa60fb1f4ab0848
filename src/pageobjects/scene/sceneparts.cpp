/*
 * Hands the viewer a TNewSceneDOCNew, as a PageScene, for each scene it asks for.
 */
#include "pageobjects/scene/sceneparts.h"

#include "pageobjects/scene/newscenedocnew.h"

std::unique_ptr<PageScene> ScenePageParts::MakeScene() { return std::make_unique<TNewSceneDOCNew>(); }
