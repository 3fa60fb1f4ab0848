#pragma once
// Hands a node's box to the object it holds.
#include "pageobjects/scene/scenenodenew.h"

template <class Object>
void GiveBox(Object& object, const TSceneNodeNew& node) {
  object.SetLeft(node.Left);
  object.SetTop(node.Top);
  object.SetWidth(node.Width);
  object.SetHeight(node.Height);
}
