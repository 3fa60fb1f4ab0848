/*
 * Splits text into words for line breaking. Single bytes collect until a word-ending byte, and
 * each double-byte character becomes a word of its own unless a mark in the two tables below joins
 * it to a neighbour.
 */
#include "base/linewords.h"

#include <algorithm>
#include <array>

#include "base/gbk.h"

namespace {

constexpr std::array<std::string_view, 13> kKeepWithPrevious = {
    "\xA3\xAC", "\xA1\xA3", "\xA3\xBA", "\xA3\xA1", "\xA3\xBF",  // ， 。 ： ！ ？
    "\xA1\xB1", "\xA1\xAF", "\xA3\xA9", "\xA1\xB7",              // ” ’ ） 》
    "\xA1\xA2", "\xA3\xBB", "\xA1\xB9", "\xA1\xBB",              // 、 ； 」 』
};
constexpr std::array<std::string_view, 6> kKeepWithNext = {
    "\xA1\xB0", "\xA1\xAE", "\xA3\xA8", "\xA1\xB6", "\xA1\xB8", "\xA1\xBA",  // “ ‘ （ 《 「 『
};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view character) {
  // An exact byte compare, so the character must be given as its whole two bytes.
  return std::find(list.begin(), list.end(), character) != list.end();
}

}  // namespace

namespace gbk {

bool keepsWithPrevious(std::string_view character) { return listed(kKeepWithPrevious, character); }
bool keepsWithNext(std::string_view character) { return listed(kKeepWithNext, character); }

bool onlyOpeningMarks(std::string_view text) {
  if (text.empty()) return false;
  // Steps by whole characters with gbk::nextChar so that each mark is tested as one unit; empty
  // text gives false.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = nextChar(text, i);
    if (!keepsWithNext(text.substr(i, next - i))) return false;
    i = next;
  }
  return true;
}

}  // namespace gbk

void LineWords::AppendByte(char c) {
  constexpr std::string_view kWordEnds = "\r !,.:?";
  current_.push_back(c);
  opening_ = false;
  // The ending byte is appended first, so "Hi," stays one word.
  if (kWordEnds.find(c) != std::string_view::npos) EndWord();
}

void LineWords::AppendBytes(std::string_view bytes) {
  current_.append(bytes);
  opening_ = false;
}

void LineWords::EndWord() {
  // clear follows the move because a moved-from string's contents are not guaranteed.
  if (!current_.empty()) words_.push_back(std::move(current_));
  current_.clear();
  opening_ = false;
}

void LineWords::AppendCharacter(std::string_view character) {
  if (gbk::keepsWithNext(character)) {
    // Consecutive opening marks gather in one word until a non-opening character closes it.
    if (!opening_) EndWord();
    current_.append(character);
    opening_ = true;
    return;
  }
  if (opening_) {
    current_.append(character);
    EndWord();
    return;
  }
  EndWord();
  // With no word before it, a closing mark becomes a word of its own.
  if (gbk::keepsWithPrevious(character) && !words_.empty()) words_.back().append(character);
  else words_.emplace_back(character);
}

std::vector<std::string> LineWords::Finish() {
  EndWord();
  return std::move(words_);
}
