#pragma once
// The registry of named memos a self-drawn control's script writes into:
// each memo is a comment pane that lays page mark-up out and paints itself
// on the control. Look-ups ignore case and take the first memo of the
// name; adding refuses only a name that exists exactly, case included.
// Names come out of the scripts' text budget, and so does what each pane
// lays out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pageobjects/board/besideboard.h"
#include "script/values/textbudget.h"

class TCanvas;

class TSingleMemo {
public:
  std::string Name;

  TBesideBoard& Pane() { return pane_; }
  void SetBounds(int X, int Y, int W, int H);
  void Clear() { pane_.Clear(); }
  void SetText(const std::string& Text) { pane_.SetText(Text); }

private:
  TBesideBoard pane_;
};

class TMemoList {
public:
  int Count() const { return static_cast<int>(memos_.size()); }
  // False, adding nothing, when a memo of exactly that name exists; a memo
  // that would pass the text budget is a script error.
  bool AddMemo(std::unique_ptr<TSingleMemo> Entry);
  TSingleMemo* FindMemo(const std::string& Name) const;
  void Clear();

  // False when there is no such memo.
  bool ClearMemo(const std::string& Name);
  bool SetMemoText(const std::string& Name, const std::string& Text);
  // The memo paints itself with its origin at (0, Y).
  bool PaintMemo(const std::string& Name, int Y, TCanvas& Canvas) const;

private:
  std::vector<std::unique_ptr<TSingleMemo>> memos_;
  TextLease held_;  // the memos and their names
};
