#pragma once
// The start of a tool that draws with Qt, before its application object is
// made: fonts need a GUI application, which without a display draws off
// screen. Qt's note that no runtime folder is set is left out, as the
// build runs these tools and they keep nothing there.
void PrepareGuiTool();
