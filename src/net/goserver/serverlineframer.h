#pragma once
// Cuts the byte stream of the online Go server into lines. A line ends with
// a carriage return; the first carriage return and the first line feed of
// each line are removed, so CR and CR LF endings both arrive clean. The
// login prompts and the challenge come without a line end and are taken at
// once. Unterminated text is capped.
//
// Every byte is looked at and copied a bounded number of times, whatever the
// reads bring: a read of a megabyte of line ends, or a long line arriving a
// byte at a time, costs work in proportion to its bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TServerLine {
  int code;
  std::string text;
};

class TServerLineFramer {
public:
  static constexpr std::size_t kMaxPending = 64 * 1024;

  // The lines (classified) that `bytes` completes, in order.
  std::vector<TServerLine> Feed(std::string_view bytes);
  const std::string& Pending() const { return pending_; }

private:
  // Adds a piece of the unfinished line, dropping the line's first line feed.
  void Append(std::string_view piece);
  // Whether the unfinished text is a prompt that is answered at once.
  static bool IsWholePrompt(int code, const std::string& text);
  // Whether the unfinished text, grown by a read that brought `added`,
  // may have become a prompt since it was last looked at.
  bool MayHaveBecomePrompt(std::size_t sizeBefore, std::string_view added) const;

  std::string pending_;
  bool lineFeedDropped_ = false;  // the unfinished line's first line feed is gone
  // Text beyond the cap is dropped up to the next line end.
  bool skipping_ = false;
};
