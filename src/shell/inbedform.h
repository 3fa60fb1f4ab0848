#pragma once
// The windows embedded in the main window (TInBedForm) and the windows
// nested in an embedded window (TSubInBedForm). Each embedded window keeps
// the pool of its nested windows, made when its page first asks for one.
#include <memory>

#include "shell/docwindow.h"

class TSUBINBPool;

class TSubInBedForm : public TChildDocWindow {
public:
  static constexpr int kWidth = 383;
  static constexpr int kHeight = 419;
  TSubInBedForm();
};

class TInBedForm : public TChildDocWindow {
public:
  static constexpr int kClientWidth = 551;
  static constexpr int kClientHeight = 440;
  TInBedForm();
  ~TInBedForm() override;

  // Lays the page out again, then each nested window's, keeping whether
  // each shows.
  void RefreshLayout() override;

  std::unique_ptr<TSUBINBPool> SubPool;

protected:
  // "____SUBINBWINDOW____" commands go to the window's own pool; the other
  // sub-commands go on.
  void SubCommand(std::string& Msg) override;
};
