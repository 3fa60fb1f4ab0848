#include "net/goserver/serverlinecodes.h"

#include <string_view>

#include "base/sysutils.h"
#include "net/goserver/relaylines.h"

namespace {

struct Prefix {
  std::string_view text;
  int code;
};

// Compared in this order, then the prefixes of the relayed lines; the first
// prefix that the line begins with wins.
// Codes that the client does not handle keep their bare numbers, which no
// code reads; a numbered line ("13 ") has its own number as its code,
// except "119 " and "333 ".
constexpr Prefix kPrefixes[] = {
    {"\xBF\xDA\xC1\xEE\xB4\xED\xCE\xF3", lineclass::WrongPassword},  // 口令错误
    {"Invalid password!", lineclass::WrongPassword},
    {"200001", lineclass::Challenge},
    {"200002", lineclass::UserNamePrompt},
    {"200003", lineclass::PasswordPrompt},
    {"200004", lineclass::ListsReady},
    {"200005", lineclass::VersionList},
    {"210001", 2},
    {"210002", lineclass::SchoolList},
    {"210003", lineclass::PlayerList},
    {"210004", lineclass::GameList},
    {serverline::GameInformation, lineclass::GameInformation},
    {"210013", lineclass::ListEntry},
    {"240001", lineclass::PlayerList},
    {serverline::PlayerLeft, lineclass::PlayerLeft},
    {"240003", lineclass::GameList},
    {serverline::GameRemoved, lineclass::GameRemovedOrStatistics},
    {"240005", lineclass::GameState},
    {"240006", lineclass::PlayerWithRank},
    {"240008", lineclass::GameRemovedOrStatistics},
    {"240011", 63},
    {"230004", lineclass::GameInformation},
    {serverline::GameInterrupted, lineclass::GameNotice},
    {"250010", lineclass::RestWithLineCode},
    {"250011", lineclass::RestWithLineCode},
    {serverline::RestAlone, lineclass::RestWithLineCode},
    {"250013", lineclass::MarkedItem},
    {"250030", lineclass::MarkedItem},
    {"250031", lineclass::MarkedItem},
    {serverline::WithItsCode, lineclass::MarkedItem},
    {"250024", lineclass::PlayerWithRankAfterItem},
    {"230007", lineclass::ItemWithSchoolAndPlayer},
    {"13 ", lineclass::ItemWithSchoolAndPlayer},
    {"20 ", 20},
    {"21 ", lineclass::PlayerLeft},
    {"25 ", lineclass::PlayerWithRank},
    {"27 ", lineclass::PlayerList},
    {"28 ", 28},
    {"40 ", lineclass::VersionList},
    {"101 ", 101},
    {"102 ", 102},
    {"105 ", 105},
    {"107 ", 107},
    {"108 ", 108},
    {"109 ", 109},
    {"110 ", 110},
    {"113 ", 113},
    {"114 ", 114},
    {"115 ", 115},
    {"116 ", 116},
    {"117 ", lineclass::TextWithNumber},
    {"118 ", 118},
    {"119 ", lineclass::FirstWordAndRest},
    {"333 ", 119},
    {"#>", 254},
    {"^^^^$", 254},
    {"500 ", 251},
};

}  // namespace

int ClassifyServerLine(std::string& line) {
  for (const Prefix& p : kPrefixes) {
    if (!line.starts_with(p.text)) continue;
    if (p.code == lineclass::Challenge) {
      line = Trim(line);
      line.erase(0, line.find(' ') + 1);  // no blank: the whole line stays
    }
    return p.code;
  }
  for (const RelayLine& relay : kRelayLines)
    if (line.starts_with(relay.line) || (!relay.shortForm.empty() && line.starts_with(relay.shortForm)))
      return relay.lineClass;
  return lineclass::Unknown;
}
