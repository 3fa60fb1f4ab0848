#pragma once
// GBK text made fit for a terminal: UTF-8, with control characters (which
// a hostile package could use to drive the terminal) shown as "?" and line
// breaks as blanks.
#include <string>
#include <string_view>

std::string TerminalText(std::string_view gbkText);
