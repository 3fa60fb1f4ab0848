#pragma once
// A status bar: a row of panels, each a text in a sunken frame of its own
// width, from the left; the last panel takes what is left of the width.
#include <string>
#include <vector>

#include "platform/controls/control.h"

class TStatusBar : public TControl {
public:
  TStatusBar();
  ~TStatusBar() override;

  // Adds a panel at the right end.
  void AddPanel(int Width, const std::string& Text = {});
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // GBK.
  const std::string& PanelText(int Index) const { return panels_.at(static_cast<std::size_t>(Index)).Text; }
  void SetPanelText(int Index, const std::string& Text);

private:
  friend struct StatusBarPanels;
  struct Panel {
    int Width = 0;
    std::string Text;
  };
  std::vector<Panel> panels_;
};
