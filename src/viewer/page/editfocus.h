#pragma once
// One text focus on a page: when the text box of a self-drawn control takes
// the focus, every other self-drawn control of the page's objects and of its
// scene drops the focus of its text box, so that one caret shows and one box
// takes the keys. The page view and the nested document both keep it.
#include <string_view>

class PageScene;
class TVCLObject;

// Every self-drawn text box of `Objects` and of `Scene` (none when null)
// whose name differs from `Focused` (case ignored) loses the focus.
void KeepOneEditFocus(TVCLObject& Objects, PageScene* Scene, std::string_view Focused);
