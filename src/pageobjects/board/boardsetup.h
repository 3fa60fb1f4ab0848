#pragma once
// The settings a page gives its board objects, applied the same way by
// every host that makes one (the page view and nested documents) once it
// has wired the board's events, canvas and box.
#include "viewer/objects/pageobjectmaker.h"

class TXMLBoard;

// Takes the autoplay timer and speed menu; read-only unless the settings
// say otherwise; the start step last; the waiting comment when given.
void ApplyBoardSettings(TXMLBoard& Board, BoardSettings& Settings);
