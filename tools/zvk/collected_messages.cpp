/*
 * Answers every dialog without showing one: each message box's text is kept until Take hands it
 * over, file and folder pickers give nothing, and input queries report cancel.
 */
#include "collected_messages.h"

#include <utility>

int CollectedMessages::MessageBox(std::string_view text, std::string_view, unsigned flags) {
  texts_.emplace_back(text);
  // Only a plain OK box answers IDOK; a box whose low four flag bits ask for any other choice
  // answers IDCANCEL.
  return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

bool CollectedMessages::InputQuery(std::string_view, std::string_view, std::string&) { return false; }

std::optional<std::string> CollectedMessages::OpenFileName(std::string_view, std::string_view, std::string_view) {
  return std::nullopt;
}

std::optional<std::string> CollectedMessages::SaveFileName(std::string_view, std::string_view, std::string_view,
                                                           std::string_view) {
  return std::nullopt;
}

std::optional<std::string> CollectedMessages::ChooseFolder(std::string_view, std::string_view) { return std::nullopt; }

std::vector<std::string> CollectedMessages::Take() { return std::exchange(texts_, {}); }
