#include "pageobjects/control/memolist.h"

#include "viewer/objects/pagenames.h"

void TSingleMemo::SetBounds(int X, int Y, int W, int H) {
  pane_.SetLeft(X);
  pane_.SetTop(Y);
  pane_.SetWidth(W);
  pane_.SetHeight(H);
}

bool TMemoList::AddMemo(std::unique_ptr<TSingleMemo> Entry) {
  if (FindNamed(memos_, &TSingleMemo::Name, Entry->Name, NameMatch::Exact)) return false;
  held_.Resize(held_.Bytes() + static_cast<std::int64_t>(sizeof(TSingleMemo)) + HeldBytes(Entry->Name));
  memos_.push_back(std::move(Entry));
  return true;
}

void TMemoList::Clear() {
  memos_.clear();
  held_.Resize(0);
}

TSingleMemo* TMemoList::FindMemo(const std::string& Name) const {
  return FindNamed(memos_, &TSingleMemo::Name, Name, NameMatch::NoCase);
}

bool TMemoList::ClearMemo(const std::string& Name) {
  TSingleMemo* memo = FindMemo(Name);
  if (memo) memo->Clear();
  return memo != nullptr;
}

bool TMemoList::SetMemoText(const std::string& Name, const std::string& Text) {
  TSingleMemo* memo = FindMemo(Name);
  if (memo) memo->SetText(Text);
  return memo != nullptr;
}

bool TMemoList::PaintMemo(const std::string& Name, int Y, TCanvas& Canvas) const {
  TSingleMemo* memo = FindMemo(Name);
  if (memo) memo->Pane().PaintTo(0, Y, Canvas);
  return memo != nullptr;
}
