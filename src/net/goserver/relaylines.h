#pragma once
// The server lines that the client relays to the page: the one table of
// them, the shapes of the text they go out with, and the look-up of a line's
// row.
#include <string_view>

#include "net/goserver/serverlinecodes.h"

// The client's event that a relayed line goes out as: OnLineOut or
// OnLineOutEx.
enum class RelayEvent { LineOut, LineOutEx };

// How the text of a relayed line is made from the rest of the line after its
// code and blank. A player's school and full name are looked up in the
// player list by the name, and are empty when the player is not listed.
enum class RelayShape {
  Rest,         // as sent, blanks included
  RestTrimmed,  // without the blanks around it
  // The first item (a player's name), the player's school and full name,
  // then the rest after the name as sent.
  NameSchoolFullNameRest,
  // The first item (a player's name), the player's full name, then the rest
  // after the name as sent.
  NameFullNameRest,
};

struct RelayLine {
  std::string_view line;       // the prefix that the server line begins with
  std::string_view shortForm;  // the same line's other prefix; empty when it has none
  int lineClass;               // the code that ClassifyServerLine gives the line
  RelayEvent event;
  int eventCode;  // the code the page's scripts see
  RelayShape shape;
};

// These lines are handed on to the page unread: the client knows of each
// only the event it goes out as, under which code, and in which shape. Rows
// are in the order of their lines. Where one class has several rows, the
// row whose line is the line's code word relays it, and the first of them
// any other line of the class.
inline constexpr RelayLine kRelayLines[] = {
    {"210012", "", 122, RelayEvent::LineOutEx, 12, RelayShape::RestTrimmed},
    {"210014", "23 ", 23, RelayEvent::LineOutEx, 14, RelayShape::NameFullNameRest},
    {"230002", "", 6, RelayEvent::LineOut, 886, RelayShape::Rest},
    {"230005", "19 ", 19, RelayEvent::LineOutEx, 2, RelayShape::NameSchoolFullNameRest},
    {"230006", "24 ", 24, RelayEvent::LineOutEx, 3, RelayShape::NameSchoolFullNameRest},
    {"240007", "26 ", 26, RelayEvent::LineOutEx, 11, RelayShape::NameFullNameRest},
    {"240012", "", 64, RelayEvent::LineOutEx, 17, RelayShape::Rest},
    {"250001", "15 ", lineclass::GameNotice, RelayEvent::LineOut, 887, RelayShape::Rest},
    {"250005", "", lineclass::GameNotice, RelayEvent::LineOut, 881, RelayShape::Rest},
    {"250019", "", 11, RelayEvent::LineOut, 882, RelayShape::Rest},
    {"250023", "", 61, RelayEvent::LineOutEx, 15, RelayShape::Rest},
    {"260001", "106 ", 106, RelayEvent::LineOutEx, 1, RelayShape::RestTrimmed},
    {"260005", "", 66, RelayEvent::LineOutEx, 18, RelayShape::Rest},
};

// The row that relays a line of class `lineClass` whose first word is
// `codeWord`; nullptr when the class relays nothing.
const RelayLine* FindRelayLine(int lineClass, std::string_view codeWord);
