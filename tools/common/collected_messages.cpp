/*
 * Stores each message box's text for Take; boxes other than plain OK answer IDCANCEL.
 */
#include "collected_messages.h"

#include <utility>

int CollectedMessages::MessageBox(std::string_view text, std::string_view, unsigned flags) {
  texts_.emplace_back(text);
  return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

std::vector<std::string> CollectedMessages::Take() { return std::exchange(texts_, {}); }
