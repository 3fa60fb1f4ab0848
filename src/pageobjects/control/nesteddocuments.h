#pragma once
// The named nested documents of one self-drawn control: small pages drawn
// into bitmaps of their own inside the control, which its script verbs
// create, fill, show and run calls in, and which the control hands its
// input to. The control reaches them only through this interface, because
// a nested document makes self-drawn controls of its own: the maker of a
// control hands it a way to make the list (TSelfControlItem::MakeDocuments).
//
// Names compare upper-cased and the first document of a name is used,
// except where an operation says "every"; adding refuses only a name that
// exists exactly, case included. Points are in the control's coordinates.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/colors.h"
#include "base/events.h"
#include "platform/mouse.h"
#include "script/values/scripthooks.h"

class TCanvas;
class TMemoryStream;

// What a new document is given by the control that makes it.
struct NestedDocumentSetup {
  std::string Name;
  // A marquee scrolls its text by itself.
  bool Marquee = false;
  // Its place and size inside the control.
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  // The control's host canvas, on which the document measures its text.
  TCanvas* Canvas = nullptr;
  TGetImage OnImageRequest;
  TLoadStream OnLoadScriptStream;
  // Messages the document does not handle itself ("MARQUEEP" after each
  // marquee step, "RUN://" calls for routines it lacks, ...).
  TSendOut OnSendOut;
  // A text box inside the document took the focus.
  std::function<void()> OnEditFocus;
};

class NestedDocuments {
public:
  virtual ~NestedDocuments() = default;

  // The book package path handed to every document added afterwards.
  virtual void SetPackagePath(const std::string& Path) = 0;
  // Makes a hidden, empty document; false, making nothing, when a document
  // of exactly that name exists or the reader holds as many documents as
  // it allows.
  virtual bool AddDoc(const NestedDocumentSetup& Setup) = 0;
  virtual bool Empty() const = 0;

  // Every document of the name gets the size and lays itself out again.
  virtual void ResizeDoc(const std::string& Name, int Width, int Height) = 0;
  // Empties the document and its package path; false when not found.
  virtual bool ClearDoc(const std::string& Name) = 0;
  // A scene part and mark-up, with "&quot;", "&#LT" and "&#GT" decoded;
  // false when not found.
  virtual bool SetDocText(const std::string& Name, const std::string& Text) = 0;
  virtual bool LoadDocStream(const std::string& Name, TMemoryStream& Stream) = 0;
  virtual void HideDoc(const std::string& Name) = 0;
  virtual void ShowDoc(const std::string& Name) = 0;
  // Draws the document on the canvas; false when not found.
  virtual bool PaintDoc(const std::string& Name, int ScrollOffset, TCanvas& Canvas) = 0;
  virtual void RunInDoc(const std::string& Name, const std::string& Call) = 0;
  // The mark-up of the first document; empty without one.
  virtual std::string GetFirstDocText() const = 0;
  virtual void RelayoutAll() = 0;
  virtual void SetFrameColor(TColor Color) = 0;
  // The text boxes of every document lose the focus.
  virtual void KillFocus() = 0;
  // Every document in marquee mode (of the name; every one for an empty
  // name) stops or goes on scrolling.
  virtual void PauseMarquees(const std::string& Name) = 0;
  virtual void ResumeMarquees(const std::string& Name) = 0;

  // Input from the control: each shown document whose rectangle holds the
  // point (edges included) gets it relative to its own corner plus one.
  // True when at least one document took it, so the control repaints.
  virtual bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  // A move also lets every document that the pointer left hear it leave,
  // and is true then too.
  virtual bool MouseMove(TShiftState Shift, int X, int Y) = 0;
  // The pointer left the control: every document that had it hears it
  // leave; true when one did.
  virtual bool MouseLeave() = 0;
  // The wheel over the point scrolls the first shown document there whose
  // text is taller than it; true when one scrolled.
  virtual bool MouseWheel(int WheelDelta, int X, int Y) = 0;
  // Every shown document; true when there was one.
  virtual bool Click() = 0;
  virtual void KeyPress(char& Key) = 0;
  // Every document, shown or not.
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift) = 0;
};
