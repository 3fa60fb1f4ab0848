#pragma once
// The text that pages put into window controls (memos, edits, the debug
// window's memo) comes out of the scripts' text budget. A control keeps its
// text as UTF-16, two bytes a character, and a GBK byte never makes more
// than one character, so each byte a page puts in takes two. Typing is the
// person's own: it is counted when the page next changes the text.
//
// Each function takes the room first: text that would pass the budget is
// a script error, and the control keeps what it showed.
#include <cstdint>
#include <string>

#include "script/values/textbudget.h"

class TCustomMemo;
class TEdit;

// Bytes a control holds for each byte of GBK text put into it.
inline constexpr std::int64_t kWindowBytesPerTextByte = 2;

void SetWindowText(TCustomMemo& Memo, TextLease& Held, const std::string& Text);
// Appends Line as a new last line; appending costs only the line.
void AddWindowLine(TCustomMemo& Memo, TextLease& Held, const std::string& Line);
void SetWindowText(TEdit& Edit, TextLease& Held, const std::string& Text);
