/*
 * Records every mouse, key, wheel and scroll handler call of a self-drawn control as one line of
 * text. A test can then compare what reached the control with a list of expected strings. Take
 * reads the record and resets it.
 */
#pragma once
// A self-drawn control that writes down every handler call, as text.
#include <string>
#include <vector>

#include "platform/controls/customcontrol.h"

class RecordingControl : public TCustomControl {
public:
  // Lines in the order the calls arrived, such as "down b<button> s<shift> 5,5" for a press at (5,
  // 5).
  std::vector<std::string> calls;
  // Clears the list of calls and gives what it held.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override { Note("down", b, s, x, y); }
  // Moves carry no button, so −1 makes Note leave out the "b" part.
  void MouseMove(TShiftState s, int x, int y) override { Note("move", -1, s, x, y); }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override { Note("up", b, s, x, y); }
  void Click() override { calls.push_back("click"); }
  void DblClick() override { calls.push_back("dblclick"); }
  bool DoMouseWheel(TShiftState s, int delta, TPoint at) override {
    calls.push_back("wheel " + std::to_string(delta) + " " + std::to_string(at.X) + "," + std::to_string(at.Y) + " s" +
                    std::to_string(s));
    return true;
  }
  void KeyDown(std::uint16_t& key, TShiftState s) override {
    calls.push_back("keydown " + std::to_string(key) + " s" + std::to_string(s));
  }
  void KeyUp(std::uint16_t& key, TShiftState) override { calls.push_back("keyup " + std::to_string(key)); }
  // The char goes through unsigned char so bytes above 127 read as 128–255 rather than negative
  // numbers.
  void KeyPress(char& key) override { calls.push_back("press " + std::to_string(static_cast<unsigned char>(key))); }
  void VScroll(TScrollCode code, int pos) override {
    calls.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos));
  }

private:
  void Note(const char* what, int button, TShiftState s, int x, int y) {
    std::string text = what;
    if (button >= 0) text += " b" + std::to_string(button);
    text += " s" + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y);
    calls.push_back(text);
  }
};
