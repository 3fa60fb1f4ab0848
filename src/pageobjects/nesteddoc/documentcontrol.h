#pragma once
// The self-drawn control that a nested document's mark-up places (kind 103):
// made here, wired to the document it lives in.
#include <memory>

#include "viewer/pageobjectmaker.h"

class TBMPDOC;
class TSelfControlItem;

// The control for a place of the document's flow, with the page's settings
// read (colours, font, the one event handler, the parameter text and the
// script unit). It draws at the document's origin on the document's host
// canvas, and only while the document is shown. The document enters the
// control in its object list.
std::unique_ptr<TSelfControlItem> MakeDocumentControl(TBMPDOC& Doc, const PageObjectPlace& Place,
                                                      const SelfControlSettings& Settings);
