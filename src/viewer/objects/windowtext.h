#pragma once
// The text that pages put into window controls (memos, edits, the debug
// window's memo) comes out of the scripts' text budget, counted as the
// platform's text boxes hold it: a GBK byte never makes more than one
// character, and the bytes below were measured with the platform's boxes.
// Typing is the person's own: it is counted when the page next changes the
// text.
//
// Each function charges the work that gives the text for laying it out
// (kLayoutStepsPerCharacter) first, then takes the room: a text the work
// cannot pay for, or that would pass the budget, changes nothing (past the
// budget it is a script error), and the control keeps what it showed.
#include <cstdint>
#include <string>

#include "script/values/textbudget.h"

class TCustomMemo;
class TEdit;

// A memo keeps each character as UTF-16 with the layout of its wrapped
// lines (a narrow memo wraps most): 5 bytes a character; and each line as
// a block of its own: 700 bytes a line.
inline constexpr std::int64_t kMemoBytesPerCharacter = 5;
inline constexpr std::int64_t kMemoBytesPerLine = 700;
// An edit keeps its one line as UTF-16: 2 bytes a character.
inline constexpr std::int64_t kEditBytesPerCharacter = 2;
// A box converts, shapes and measures every character it takes, and wraps
// its lines: measured with the platform's boxes, 0.2 microseconds a
// character of short lines and 0.6 of a line of megabytes (one block, laid
// out whole), some sixteen of the simplest steps at the most. Charged to
// the work that gives the text, so that a piece of work lays out some
// megabytes at most.
inline constexpr std::int64_t kLayoutStepsPerCharacter = 16;

void SetWindowText(TCustomMemo& Memo, TextLease& Held, const std::string& Text);
// Appends Line as a new last line; appending costs only the line.
void AddWindowLine(TCustomMemo& Memo, TextLease& Held, const std::string& Line);
void SetWindowText(TEdit& Edit, TextLease& Held, const std::string& Text);
