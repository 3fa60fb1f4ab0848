#pragma once
// The set-up that every host of a page object's self-drawn control does
// once it has wired the control's events, archive name and canvas.
#include "viewer/objects/pageobjectmaker.h"

class TSelfControlItem;

// The box, Prepare and the name, then the object's colours, font and event
// text, its ParamStr pairs and its script unit, whose loading runs the
// script's "init" and repaints.
void PlaceSelfControl(TSelfControlItem& Control, const PageObjectPlace& Place, const SelfControlSettings& Settings);
