/*
 * Recording wraps a base page-object type with a name, a reference to a shared CallLog and a
 * stored size, and its Note turns each call into one line of the name, a space and a word, such as
 * "board down 3,4". FakeBoard, FakeControlOf and FakeShapeOf override the input and loading
 * methods of their bases, so each either notes its arguments or answers from public fields the
 * test sets. A test builds several fakes over one log and reads back the order in which the code
 * drove them. The log must outlive every fake that holds it.
 */
#pragma once
// Recording stand-ins for the page objects that other libraries make:
// boards, self-drawn controls, vector drawings and caption boxes. Each
// writes its calls, with its name, into a shared log.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/sysutils.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/selfdrawncontrol.h"
#include "viewer/objects/vectorshape.h"

using CallLog = std::vector<std::string>;

// Leads with a space so a note reads as a word and then the point: Coords(3, 4) gives " 3,4".
inline std::string Coords(int X, int Y) { return " " + std::to_string(X) + "," + std::to_string(Y); }

template <class Base>
class Recording : public Base {
public:
  Recording(std::string name, CallLog& log, int width, int height) : name_(std::move(name)), log_(log) {
    width_ = width;
    height_ = height;
  }
  // When a test points freed at a bool, destruction sets it, which shows whether the code deleted
  // this object; that bool must outlive the fake.
  ~Recording() override {
    if (freed) *freed = true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Position is only noted, never stored, while SetWidth also changes width_, so a later Width()
  // answers the new value.
  void SetLeft(int Left) override { Note("left " + std::to_string(Left)); }
  void SetTop(int Top) override { Note("top " + std::to_string(Top)); }
  void SetWidth(int Width) override {
    width_ = Width;
    Note("width " + std::to_string(Width));
  }
  // Notes the area's Height and ScrollTop, not the canvas, as in "paint 300,20".
  void Paint(const TPaintArea& area, TCanvas&) override { Note("paint" + Coords(area.Height, area.ScrollTop)); }

  void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
  // Runs inside the next mouse-down, before it is noted.
  std::function<void()> onMouseDown;
  bool* freed = nullptr;

protected:
  std::string name_;
  CallLog& log_;
  int width_ = 0;
  int height_ = 0;
};

class FakeBoard : public Recording<PageBoard> {
public:
  using Recording::Recording;
  // Tests the point against a box at 0,0 of the current size, so the noted left and top moves do
  // not shift where the board is hit.
  bool Holds(int X, int Y) const override { return BoxHolds(0, 0, width_, height_, X, Y); }
  void MouseMove(TShiftState, int X, int Y) override { Note("move" + Coords(X, Y)); }
  // The hook runs first, so anything it logs comes before this object's "down" line.
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    if (onMouseDown) onMouseDown();
    Note("down" + Coords(X, Y));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { Note("up" + Coords(X, Y)); }
  bool Visible() const override { return true; }
  void AfterMouseDown() override { Note("after"); }
  // The load is noted before the throw, so a test still sees the attempt when the bytes are
  // "BROKEN" and EConvertError leaves the call.
  void LoadFromStream(TMemoryStream& stream) override {
    Note("load " + stream.Bytes());
    if (stream.Bytes() == "BROKEN") throw EConvertError("broken record");
  }
  void SetCommentText(std::string_view text) override { Note("comment " + std::string(text)); }
  void WriteRecordToStream(TMemoryStream& stream) override { stream.WriteString(record); }
  // Answers from `answers` by method word.
  std::string CallMethod(std::string_view method, std::string_view argument) override {
    Note("call " + std::string(method) + " " + std::string(argument));
    // operator[] adds an empty answer for a method that was not set, so such calls return an empty
    // string.
    return answers[std::string(method)];
  }
  std::string record = "RECORD";
  std::map<std::string, std::string> answers;
};

// Templated on the base so that the script-facing control can reuse these notes; members of the
// dependent base need this->.
template <class Base = SelfDrawnControl>
class FakeControlOf : public Recording<Base> {
public:
  using Recording<Base>::Recording;
  void SetVisible(bool Visible) override { this->Note(Visible ? "show" : "hide"); }
  void SetMouseInside(bool Inside) override { this->Note(Inside ? "in" : "out"); }
  void MouseMove(TShiftState, int X, int Y) override { this->Note("move" + Coords(X, Y)); }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    if (this->onMouseDown) this->onMouseDown();
    this->Note("down" + Coords(X, Y));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { this->Note("up" + Coords(X, Y)); }
  void Click() override { this->Note("click"); }
  bool MouseWheel(int WheelDelta, int X, int Y) override {
    this->Note("wheel " + std::to_string(WheelDelta) + Coords(X, Y));
    // False unless the test sets takesWheel.
    return takesWheel;
  }
  void KeyPress(char& Key) override { this->Note(std::string("press ") + Key); }
  void KeyDown(std::uint16_t& Key, TShiftState) override { this->Note("keydown " + std::to_string(Key)); }
  void KeyUp(std::uint16_t& Key, TShiftState) override { this->Note("keyup " + std::to_string(Key)); }
  void Refresh() override { this->Note("refresh"); }
  bool IsTextBox() const override { return textBox; }
  void KillFocus() override { this->Note("unfocus"); }
  bool textBox = false;
  bool takesWheel = false;
};
using FakeControl = FakeControlOf<>;

template <class Base = VectorShape>
class FakeShapeOf : public Recording<Base> {
public:
  using Recording<Base>::Recording;
  void SetMouseInside(bool Inside) override { this->Note(Inside ? "in" : "out"); }
  void MouseMove(TShiftState, int X, int Y) override { this->Note("move" + Coords(X, Y)); }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override { this->Note("down" + Coords(X, Y)); }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { this->Note("up" + Coords(X, Y)); }
};
using FakeShape = FakeShapeOf<>;

using FakeCaptionBox = Recording<PageObject>;
