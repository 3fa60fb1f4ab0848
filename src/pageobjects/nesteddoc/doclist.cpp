/*
 * Keeps the named nested documents of one self-drawn control and passes the control's calls on to
 * them. Calls by name go through Find, which takes the first entry whose upper-cased name matches,
 * or through ForEachNamed, which takes every match. Mouse calls go through SendToDocsAt, which
 * tests each shown document for the point and moves the point into that document's own
 * coordinates. AddDoc wires each new document's callbacks from the setup and charges the entry's
 * name to the names_ lease. Clicks and keys are not tested for position.
 */
#include "pageobjects/nesteddoc/doclist.h"

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "platform/paintedbox.h"

namespace {

// Whether the document is shown with the control's point in it, edges
// included.
bool holds(const TBMPDOC& doc, int X, int Y) {
  return doc.Shown() && BoxHolds(doc.Left(), doc.Top(), doc.Width(), doc.Height(), X, Y);
}

// An empty name tells the document that no text box has focus. EditFocusChanged then skips
// OnEditFocus, so dropping a sibling's focus never starts the sibling loop in AddDoc again.
void dropFocus(TBMPDOC& doc) {
  std::string none;
  doc.EditFocusChanged(none);
}

}  // namespace

std::unique_ptr<NestedDocuments> MakeNestedDocuments() { return std::make_unique<TDOCList>(); }

void TSingleDOC::SetBounds(int X, int Y, int W, int H) {
  Doc.SetLeft(X);
  Doc.SetTop(Y);
  Doc.SetWidth(W);
  Doc.SetHeight(H);
}

void TSingleDOC::Resize(int W, int H) {
  Doc.SetWidth(W);
  Doc.SetHeight(H);
  Doc.Relayout();
}

bool TDOCList::AddDoc(std::unique_ptr<TSingleDOC> Entry) {
  // The duplicate check is exact. After "Box", a second "Box" is refused but "BOX" is added, and
  // Find still returns the earlier "Box" for either spelling.
  for (const auto& item : items_)
    if (item->Name == Entry->Name) return false;
  Entry->Doc.PackagePath = PackagePath;
  // The lease grows by the name's held bytes before the entry is stored, so an entry is only
  // appended once its name has been charged.
  names_.Resize(names_.Bytes() + HeldBytes(Entry->Name));
  items_.push_back(std::move(Entry));
  return true;
}

void TDOCList::Clear() {
  // Destroying the entries destroys their documents. Every name AddDoc charged goes with them, so
  // the lease drops to zero.
  items_.clear();
  names_.Resize(0);
}

bool TDOCList::AddDoc(const NestedDocumentSetup& Setup) {
  // The cap is checked against the count kept by TBMPDOC, not items_.size(), so documents outside
  // this list also count towards it.
  if (TBMPDOC::Count() >= limits::kNestedDocuments) return false;
  // The name is checked here as well, so no document is built for a name that is already taken.
  for (const auto& item : items_)
    if (item->Name == Setup.Name) return false;
  auto entry = std::make_unique<TSingleDOC>();
  entry->Name = Setup.Name;
  TBMPDOC& doc = entry->Doc;
  doc.SetCanvas(Setup.Canvas);
  doc.OnImageRequest = Setup.OnImageRequest;
  doc.OnLoadScriptStream = Setup.OnLoadScriptStream;
  doc.OnSendOut = Setup.OnSendOut;
  // One caret among the documents, and the control's host takes the focus
  // from the text boxes outside them.
  doc.OnEditFocus = [this, &doc, outside = Setup.OnEditFocus] {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (&items_[i]->Doc != &doc) dropFocus(items_[i]->Doc);
    if (outside) outside();
  };
  doc.SetMarquee(Setup.Marquee);
  entry->SetBounds(Setup.X, Setup.Y, Setup.Width, Setup.Height);
  // If this refuses the entry, the entry and its freshly wired document are destroyed here.
  return AddDoc(std::move(entry));
}

TSingleDOC* TDOCList::Find(const std::string& Name) const {
  // Find("box") upper-cases the key to "BOX" and returns the first of "Box" and "BOX" in insertion
  // order.
  const std::string key = gbk::upper(Name);
  for (const auto& item : items_)
    if (gbk::upper(item->Name) == key) return item.get();
  return nullptr;
}

template <class Visit>
void TDOCList::ForEachNamed(const std::string& Name, bool EmptyIsAll, Visit&& visit) {
  const std::string key = gbk::upper(Name);
  for (const auto& item : items_)
    if ((EmptyIsAll && Name.empty()) || gbk::upper(item->Name) == key) visit(*item);
}

void TDOCList::ResizeDoc(const std::string& Name, int Width, int Height) {
  // EmptyIsAll is false, so an empty name never resizes every document.
  ForEachNamed(Name, false, [&](TSingleDOC& entry) { entry.Resize(Width, Height); });
}

bool TDOCList::ClearDoc(const std::string& Name) {
  TSingleDOC* entry = Find(Name);
  if (!entry) return false;
  entry->Clear();
  // The document's package path is cleared along with its content.
  entry->Doc.PackagePath.clear();
  return true;
}

bool TDOCList::SetDocText(const std::string& Name, const std::string& Text) {
  TSingleDOC* entry = Find(Name);
  if (!entry) return false;
  // Entities are decoded in order: quot, then lt, then gt. For example, "&quot;a&lt;b&quot;"
  // becomes "a<b" wrapped in double quotes.
  entry->SetText(DecodeGT(DecodeLT(DecodeQuotEntity(Text))));
  return true;
}

bool TDOCList::LoadDocStream(const std::string& Name, TMemoryStream& Stream) {
  TSingleDOC* entry = Find(Name);
  if (!entry) return false;
  entry->LoadStream(Stream);
  return true;
}

void TDOCList::HideDoc(const std::string& Name) {
  if (TSingleDOC* entry = Find(Name)) entry->Doc.SetShown(false);
}

void TDOCList::ShowDoc(const std::string& Name) {
  if (TSingleDOC* entry = Find(Name)) entry->Doc.SetShown(true);
}

bool TDOCList::PaintDoc(const std::string& Name, int ScrollOffset, TCanvas& Canvas) {
  TSingleDOC* entry = Find(Name);
  if (!entry) return false;
  entry->Doc.PaintTo(ScrollOffset, Canvas);
  return true;
}

void TDOCList::RunInDoc(const std::string& Name, const std::string& Call) {
  if (TSingleDOC* entry = Find(Name)) entry->RunCall(Call);
}

// The text of the first entry in insertion order, or an empty string when there are no entries.
std::string TDOCList::GetFirstDocText() const { return items_.empty() ? std::string() : items_.front()->GetText(); }

void TDOCList::RelayoutAll() {
  for (const auto& item : items_) item->Doc.Relayout();
}

void TDOCList::SetFrameColor(TColor Color) {
  for (const auto& item : items_) item->Doc.FrameColor = Color;
}

void TDOCList::KillFocus() {
  // Focus is dropped in every document without calling the outside handler, because
  // EditFocusChanged gets an empty name.
  for (std::size_t i = 0; i < items_.size(); ++i) dropFocus(items_[i]->Doc);
}

void TDOCList::PauseMarquees(const std::string& Name) {
  // EmptyIsAll is true, so an empty name pauses the marquee of every document.
  ForEachNamed(Name, true, [](TSingleDOC& entry) { entry.Doc.PauseMarquee(); });
}

void TDOCList::ResumeMarquees(const std::string& Name) {
  ForEachNamed(Name, true, [](TSingleDOC& entry) { entry.Doc.ResumeMarquee(); });
}

template <class Send>
bool TDOCList::SendToDocsAt(int X, int Y, Send&& send) {
  bool taken = false;
  // Index by index: a document's input may run a script that adds one.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TBMPDOC& doc = items_[i]->Doc;
    if (!holds(doc, X, Y)) continue;
    // The +1 makes the coordinates one-based inside the document. With Left 10, a point at X 10
    // (the edge, which holds counts as inside) arrives as x 1. Overlapping shown documents all
    // receive the same event.
    send(doc, X - doc.Left() + 1, Y - doc.Top() + 1);
    taken = true;
  }
  return taken;
}

bool TDOCList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  return SendToDocsAt(X, Y, [&](TBMPDOC& doc, int x, int y) { doc.MouseDown(Button, Shift, x, y); });
}

bool TDOCList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  return SendToDocsAt(X, Y, [&](TBMPDOC& doc, int x, int y) { doc.MouseUp(Button, Shift, x, y); });
}

bool TDOCList::MouseMove(TShiftState Shift, int X, int Y) {
  bool left = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TBMPDOC& doc = items_[i]->Doc;
    // MouseLeave is called before the || test, so every document outside the point hears the leave
    // even once `left` is already true.
    if (!holds(doc, X, Y)) left = doc.MouseLeave() || left;
  }
  // The result is true when a document took the move or when any document reported a leave.
  return SendToDocsAt(X, Y, [&](TBMPDOC& doc, int x, int y) { doc.MouseMove(Shift, x, y); }) || left;
}

bool TDOCList::MouseLeave() {
  bool left = false;
  // Every document is told about the leave, hidden ones included, and the result is true if any of
  // them reported it.
  for (std::size_t i = 0; i < items_.size(); ++i) left = items_[i]->Doc.MouseLeave() || left;
  return left;
}

bool TDOCList::MouseWheel(int WheelDelta, int X, int Y) {
  for (const auto& item : items_) {
    TBMPDOC& doc = item->Doc;
    // Only the first shown document holding the point that handles the wheel takes it, and the
    // loop stops there.
    if (holds(doc, X, Y) && doc.MouseWheel(WheelDelta, X - doc.Left() + 1, Y - doc.Top() + 1)) return true;
  }
  return false;
}

bool TDOCList::Click() {
  bool any = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // A click is not tested for position: every shown document is clicked, and the result says
    // whether there was one.
    if (!items_[i]->Doc.Shown()) continue;
    items_[i]->Doc.Click();
    any = true;
  }
  return any;
}

void TDOCList::KeyPress(char& Key) {
  // Every document gets the key, hidden ones included. Key is passed by reference, so a change
  // made by one document reaches the next.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->Doc.KeyPress(Key);
}

void TDOCList::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->Doc.KeyUp(Key, Shift);
}
