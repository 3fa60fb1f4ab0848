/*
 * Cuts the keyword off at the first blank and reads what is left with Trim and StrToInt, so a
 * number that cannot be read throws out of these readers.
 */
#include "shell/windowtexts.h"

#include "base/messagenames.h"
#include "base/sysutils.h"

std::optional<FixedWindowSize> ReadFixWindow(const std::string& Msg) {
  const std::size_t keyword = Msg.find(' ');
  if (keyword == std::string::npos) return std::nullopt;
  const std::string rest = Trim(Msg.substr(keyword + 1));
  FixedWindowSize size;
  // Example: "FIXWINDOW 640 480" gives 640 by 480, and "FIXWINDOW 640" gives width 640 and height
  // 0.
  if (const std::size_t blank = rest.find(' '); blank != std::string::npos) {
    size.Width = StrToInt(Trim(rest.substr(0, blank)));
    size.Height = StrToInt(Trim(rest.substr(blank + 1)));
  } else {
    size.Width = StrToInt(rest);
  }
  return size;
}

int ReadMinWidth(const std::string& Msg) { return StrToInt(Trim(Msg.substr(messagenames::MinWidthWord.size()))); }
