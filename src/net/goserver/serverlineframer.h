#pragma once
// Cuts the byte stream of the online Go server into lines. A line ends with
// a carriage return; the first carriage return and the first line feed of
// each line are removed, so CR and CR LF endings both arrive clean. The
// login prompts and the challenge come without a line end and are taken at
// once. Unterminated text is capped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// When `text` holds `separator`, cuts it off with everything before it into
// `line` and answers true; otherwise moves all of `text` into `line`.
bool CutLine(std::string& text, std::string& line, char separator);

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
  // Whether the unfinished text is a prompt that is answered at once.
  static bool IsWholePrompt(int code, const std::string& text);

  std::string pending_;
  // Text beyond the cap is dropped up to the next line end.
  bool skipping_ = false;
};
