#pragma once
// The named nested documents of one self-drawn control. Each entry
// (TSingleDOC) owns its document. Names compare upper-cased and the first
// document of a name is used, except where an operation reaches every
// document of the name; an entry is refused only when its name exists
// exactly, case included, so "Box" and "BOX" live side by side.
#include <memory>
#include <string>
#include <vector>

#include "pageobjects/control/nesteddocuments.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "script/values/textbudget.h"

class TSingleDOC {
public:
  std::string Name;
  TBMPDOC Doc;

  void SetBounds(int X, int Y, int W, int H);
  // A new size, then a new layout.
  void Resize(int W, int H);
  void SetText(const std::string& Text) { Doc.SetText(Text); }
  void LoadStream(TMemoryStream& Stream) { Doc.LoadFromStream(&Stream); }
  const std::string& GetText() const { return Doc.Text(); }
  void RunCall(const std::string& Call) { Doc.RunCall(Call); }
  void Clear() { Doc.Clear(); }
};

class TDOCList : public NestedDocuments {
public:
  // Handed to every document added.
  std::string PackagePath;

  // Appends the entry; false when its name is taken exactly. The name
  // comes out of the scripts' text budget (a name past it is a script
  // error), as each document's text does.
  bool AddDoc(std::unique_ptr<TSingleDOC> Entry);
  int Count() const { return static_cast<int>(items_.size()); }
  TSingleDOC& Items(int Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  // The first entry of the name, upper-cased; nullptr when none.
  TSingleDOC* Find(const std::string& Name) const;
  void Clear();

  void SetPackagePath(const std::string& Path) override { PackagePath = Path; }
  bool AddDoc(const NestedDocumentSetup& Setup) override;
  bool Empty() const override { return items_.empty(); }
  void ResizeDoc(const std::string& Name, int Width, int Height) override;
  bool ClearDoc(const std::string& Name) override;
  bool SetDocText(const std::string& Name, const std::string& Text) override;
  bool LoadDocStream(const std::string& Name, TMemoryStream& Stream) override;
  void HideDoc(const std::string& Name) override;
  void ShowDoc(const std::string& Name) override;
  bool PaintDoc(const std::string& Name, int ScrollOffset, TCanvas& Canvas) override;
  void RunInDoc(const std::string& Name, const std::string& Call) override;
  std::string GetFirstDocText() const override;
  void RelayoutAll() override;
  void SetFrameColor(TColor Color) override;
  void KillFocus() override;
  void PauseMarquees(const std::string& Name) override;
  void ResumeMarquees(const std::string& Name) override;
  bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool MouseMove(TShiftState Shift, int X, int Y) override;
  bool MouseLeave() override;
  bool MouseWheel(int WheelDelta, int X, int Y) override;
  bool Click() override;
  void KeyPress(char& Key) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

private:
  // Every entry of the name; every entry for an empty name when `EmptyIsAll`.
  template <class Visit>
  void ForEachNamed(const std::string& Name, bool EmptyIsAll, Visit&& visit);
  // Every shown document holding the point gets it at its own coordinates.
  template <class Send>
  bool SendToDocsAt(int X, int Y, Send&& send);

  std::vector<std::unique_ptr<TSingleDOC>> items_;
  TextLease names_;
};

// A new, empty list of documents: what the makers of self-drawn controls
// hand the control to make its nested documents with.
std::unique_ptr<NestedDocuments> MakeNestedDocuments();
