#include "viewer/scripting/eventtext.h"

std::string EventText(std::string_view text) {
  // None of these bytes can be the second byte of a GBK character.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot"; break;
      case '%': out += "&#37"; break;
      case '(': out += "&#40"; break;
      case ')': out += "&#41"; break;
      default: out += c;
    }
  }
  return out;
}
