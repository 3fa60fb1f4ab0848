#pragma once
// The placeholders that stand for embedded objects in a run's text: a
// three-character marker, the form name, the tag's text and, for elements
// with a body, the marker again and the body. Reading one gives what the
// owner's object factory is called with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markup/pagelengths.h"

class TCanvas;

// The markers of embedded objects and pictures ("%#%").
bool IsPlaceholderMarker(std::string_view marker);

// A placeholder cut into its parts (not for pictures).
struct TPlaceholder {
  std::string Marker;
  std::string FormName;
  std::string AttributeText;  // the tag's text without its tag word
  std::string Body;           // trimmed
};
TPlaceholder ReadPlaceholder(std::string_view text);

// What the object factory is called with.
struct TObjectRequest {
  std::string P1;    // the form name, or the ";KEY;value;" groups of the attributes
  std::string Name;  // NAME as written
  std::string P3;    // value, option list, body or "000" + a member name
  int Width = 0;
  int Height = 0;
  std::uint8_t Kind = 0;
  // Attributes the object reads nothing from, as written.
  std::vector<std::string> Unread;

  // The kind of a hidden form field: it shows nothing and takes no room.
  static constexpr std::uint8_t kHiddenInput = 7;
  // The room the object takes on its line: its width and a pixel either
  // side.
  int Room() const { return Kind == kHiddenInput ? 0 : Width + 2; }
};

// Works out the request for a placeholder. Text sizes are measured on the
// canvas in its current font; `freeWidth` is what a percent width refers
// to. A WIDTH, HEIGHT, SIZE, COLS or ROWS that cannot be read is mended as
// pagelengths.h says, `mend` hearing of it.
TObjectRequest MakeObjectRequest(const TPlaceholder& placeholder, const TCanvas& canvas, int freeWidth,
                                 const markup::TValueMend& mend);

// A width "n%" of `freeWidth` (rounded half to even), or a number, read
// forgivingly; `fallback` when it cannot be read at all.
int ReadObjectWidth(std::string_view value, int freeWidth, int fallback, const markup::TValueMend& mend);
