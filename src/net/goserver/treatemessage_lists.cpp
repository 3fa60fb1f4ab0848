// TTreateMessage: the Go server client's school, player and game lists: the lines that fill
// and change them, the copies in the page's grids, and their events.
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"

namespace {

// 开局, 中盘, 官子, 数子, 断线, 复盘
const std::string kOpening = "\xBF\xAA\xBE\xD6";
const std::string kMiddle = "\xD6\xD0\xC5\xCC";
const std::string kEndgame = "\xB9\xD9\xD7\xD3";
const std::string kCounting = "\xCA\xFD\xD7\xD3";
const std::string kBroken = "\xB6\xCF\xCF\xDF";
const std::string kReview = "\xB8\xB4\xC5\xCC";

// Builds one field of a record string: Pair("rank", "3") gives "rank=3;". Records are such pairs
// joined together.
std::string Pair(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + std::string(value) + ";";
}

}  // namespace

void TTreateMessage::ForgetLists() {
  // Message can destroy this object, so alive is checked after each one.
  auto alive = Lifetime();
  // The grids lose the records this client put there, each told as when
  // the player left or the game ended; the page's own rows stay.
  struct Listed {
    TAliasMultiDataArray& list;
    TWeakRef<TRecordGrid>& grid;
    const char* key;
    const char* removed;
  };
  for (const Listed& listed :
       {Listed{Players, PlayerGrid, "name", "DSU 1"}, Listed{Games, GameGrid, "gameno", "DSG 1"}}) {
    // The keys are gathered before ClearRecords empties the list, and each is then looked up in
    // the grid.
    std::vector<std::string> keys;
    for (int i = 0; i < listed.list.Count(); ++i) keys.push_back(listed.list.Record(i).GetAttr(listed.key));
    listed.list.ClearRecords();
    for (const std::string& key : keys) {
      TRecordGrid* grid = Grid(listed.grid);
      // "DSU 1" or "DSG 1" goes out only for a row the grid held and deleted. Without a grid or a
      // listener nothing is told.
      if (!grid || !grid->DeleteNode(listed.key, key)) continue;
      Message(listed.removed);
      if (alive.expired()) return;
    }
  }
  // The schools' change message goes out only when schools were held, so clearing an empty list
  // says nothing.
  const bool schools = Schools.Count() > 0;
  Schools.ClearRecords();
  PlayersComplete = false;
  GamesComplete = false;
  if (schools) Message("SC <br>");
}

void TTreateMessage::SchoolLine(const std::string& rest) {
  std::string text = Trim(rest);
  // School markers are compared ignoring case, unlike the player and game markers.
  if (gbk::equalsNoCase(text, kListStart)) {
    Schools.SetUpdating(0);
  } else if (gbk::equalsNoCase(text, kListStop)) {
    Schools.SetUpdating(1);
    Message("SC <br>");
  } else {
    // The first item is the index and the rest the name. A school already held under that index is
    // replaced, and its member count starts again at "0".
    const std::string index = Item(text);
    const std::string name = Trim(text);
    Schools.DeleteRecord("index", index);
    Schools.AddRecord(Pair("index", index) + Pair("name", name) + Pair("members", "0"));
  }
}

void TTreateMessage::PlayerLine(const std::string& rest) {
  const std::string text = Trim(rest);
  if (text == kListStart) {
    Players.SetUpdating(0);
    Message("SC --start--");
  } else if (text == kListStop) {
    Players.SetUpdating(1);
    // From here on the grid gets each new player together with a complete flag that is true, and
    // the page is told the player count.
    PlayersComplete = true;
    if (TRecordGrid* grid = Grid(PlayerGrid)) grid->ListComplete();
    OutEx(lineoutex::PlayerCount, IntToStr(Players.Count()));
  } else {
    PlayerEntry(text);
  }
}

// name fullname score rank wins losses school nation parent [identity] stats
// and a last flag character ("0": the player belongs to no school).
void TTreateMessage::PlayerEntry(std::string rest) {
  auto alive = Lifetime();
  const std::string name = Item(rest);
  const std::string fullName = Item(rest);
  const std::string score = Item(rest);
  const std::string rank = Item(rest);
  const std::string wins = Item(rest);
  const std::string losses = Item(rest);
  std::string school = Item(rest);
  // The last byte of what follows the school is a flag. It is always removed, and a "0" there sets
  // the school to "0". So "cn p 1 4 0" leaves "cn p 1 4 " and school "0".
  if (!rest.empty()) {
    if (rest.back() == '0') school = "0";
    rest.pop_back();
  }
  const std::string nation = Item(rest);
  const std::string parent = Item(rest);
  rest = Trim(rest);
  // One value left is taken as the stats, and the identity then defaults: "4" becomes "0 4",
  // giving identity "0" and stats "4". Nothing left gives "0" for both.
  if (rest.find(' ') == std::string::npos) rest = "0 " + rest;
  std::string identity = Item(rest);
  std::string stats = Item(rest);
  if (identity.empty()) identity = "0";
  if (stats.empty()) stats = "0";

  const std::string trimmedIdentity = Trim(identity);
  // Both page events may destroy this object, so alive is checked after each one.
  if (trimmedIdentity == "2" || trimmedIdentity == "3") OutEx(lineoutex::SpecialPlayer, identity);
  if (alive.expired()) return;
  if (IsUser(name)) OutEx(lineoutex::UserIdentity, identity);
  if (alive.expired()) return;

  // A player gets a link only when it is not the user and its stats are not "0".
  const bool link = !IsUser(name) && stats != "0";
  const std::string record = Pair("name", name) + Pair("fullname", fullName) + Pair("rank", rank) +
                             Pair("score", score) + Pair("wins", wins) + Pair("losts", losses) + Pair("stats", stats) +
                             Pair("member", school) + Pair("nation", nation) + Pair("parent", parent) +
                             Pair("identity", identity) + Pair("status", "") + Pair("info", "NA") +
                             Pair("link", link ? "1" : "0");
  // The grid is given the record and whether the full list has already arrived, before the list
  // itself is changed.
  if (TRecordGrid* grid = Grid(PlayerGrid)) {
    grid->AddData(record, PlayersComplete);
    Message("SU 1");
    if (alive.expired()) return;
  }
  // Deleting by name first keeps a single record per name when a player is listed again.
  Players.DeleteRecord("name", name);
  Players.AddRecord(record);

  // An empty count means the school is not listed, and nothing changes. Otherwise the count is
  // raised by one, so "3" becomes "4".
  const std::string members = Schools.GetAttribute("index", school, "members");
  if (!members.empty()) {
    Schools.ChangeAttribute("index", school, "members", IntToStr(StrToInt(members) + 1));
    Message("SC <br>");
  }
}

void TTreateMessage::PlayerLeft(const std::string& rest) {
  auto alive = Lifetime();
  const std::string name = Trim(rest);
  // A name that is not listed is ignored, so a repeated leave does nothing.
  if (!PlayerListed(name)) return;
  const std::string school = PlayerAttr(name, "member");
  const std::string members = Schools.GetAttribute("index", school, "members");
  // The school's count is lowered only while it is above 0.
  if (!members.empty() && StrToInt(members) > 0) {
    Schools.ChangeAttribute("index", school, "members", IntToStr(StrToInt(members) - 1));
    Message("SC <br>");
    if (alive.expired()) return;
  }
  Players.DeleteRecord("name", name);
  if (TRecordGrid* grid = Grid(PlayerGrid)) {
    grid->DeleteNode("name", name);
    Message("DSU 1");
  }
}

void TTreateMessage::PlayerStatistics(const std::string& rest) {
  std::string text = rest;
  const std::string name = Item(text);
  const std::string score = Item(text);
  const std::string rank = Item(text);
  const std::string wins = Item(text);
  const std::string losses = Item(text);
  std::string link = Item(text);
  // The user's own row never gets a link, as in PlayerEntry.
  if (IsUser(name)) link = "0";
  if (!PlayerListed(name)) return;
  const std::pair<const char*, std::string> changes[] = {
      {"score", score}, {"rank", rank}, {"wins", wins}, {"losts", losses}, {"link", link}};
  TRecordGrid* grid = Grid(PlayerGrid);
  // Each field changes in the list and, when there is a grid, in the grid as well.
  for (const auto& [field, value] : changes) {
    Players.ChangeAttribute("name", name, field, value);
    if (grid) grid->ChangeNodeByAttName("name", name, field, value);
  }
}

void TTreateMessage::GameLine(const std::string& rest) {
  const std::string text = Trim(rest);
  if (text == kListStart) {
    Games.SetUpdating(0);
  } else if (text == kListStop) {
    Games.SetUpdating(1);
    // The game count is reported as for players, and later games reach the grid with a complete
    // flag that is true.
    GamesComplete = true;
    if (TRecordGrid* grid = Grid(GameGrid)) grid->ListComplete();
    OutEx(lineoutex::GameCount, IntToStr(Games.Count()));
  } else {
    GameEntry(text);
  }
}

// number white black handicap komi state freetime
void TTreateMessage::GameEntry(std::string rest) {
  const std::string number = Item(rest);
  const std::string white = Item(rest);
  const std::string black = Item(rest);
  const std::string handicap = Item(rest);
  const std::string komi = Item(rest);
  const int stateNumber = StrToInt(Item(rest));
  const int freeTime = StrToInt(Item(rest));
  // State numbers 0 to 6 map to names, with 0 and 1 alike. Any other number is shown as itself, so
  // 9 gives "9".
  const std::string states[] = {kOpening, kOpening, kMiddle, kEndgame, kCounting, kBroken, kReview};
  const std::string state = stateNumber >= 0 && stateNumber <= 6 ? states[stateNumber] : IntToStr(stateNumber);

  // A game is kept only when both players are listed with a score and a full name; a game seen
  // before its players is dropped.
  for (const std::string& player : {white, black})
    if (!PlayerListed(player) || PlayerAttr(player, "score").empty() || PlayerAttr(player, "fullname").empty()) return;
  // The game's score is the sum of its players' scores: 1200 and 1350 give 2550.
  const int score = StrToInt(PlayerAttr(white, "score")) + StrToInt(PlayerAttr(black, "score"));
  // A game number already listed is ignored, whereas a player listed again is replaced.
  if (GameListed(number)) return;

  // The user's own games get link "0"; any other game links to its number. The free time is
  // divided by 60 with the remainder dropped, so 90 gives 1.
  const bool playing = IsUser(white) || IsUser(black);
  const std::string record =
      Pair("gameno", number) + Pair("whiteplayer", PlayerLabel(white)) + Pair("blackplayer", PlayerLabel(black)) +
      Pair("handi", handicap) + Pair("komi", komi) + Pair("status", state) + Pair("freetime", IntToStr(freeTime / 60)) +
      Pair("score", IntToStr(score)) + Pair("link", playing ? "0" : number) + Pair("wp", white) + Pair("bp", black);
  Games.AddRecord(record);
  if (TRecordGrid* grid = Grid(GameGrid)) {
    grid->AddData(record, GamesComplete);
    Message("SG 1");
  }
}

void TTreateMessage::GameRemoved(const std::string& rest) {
  std::string text = rest;
  const std::string number = Item(text);
  // An unlisted game is ignored.
  if (!GameListed(number)) return;
  auto alive = Lifetime();
  Games.DeleteRecord("gameno", number);
  if (TRecordGrid* grid = Grid(GameGrid)) grid->DeleteNode("gameno", number);
  // "DSG 1" goes out even when there is no grid, and the event then carries the line's whole rest.
  Message("DSG 1");
  if (alive.expired()) return;
  Out(lineout::GameRemoved, rest);
}

void TTreateMessage::GameState(const std::string& rest) {
  std::string text = rest;
  const std::string number = Item(text);
  const int a = StrToInt(Item(text));
  std::string state;
  // Below 50 is the opening, 50 to 149 the middle game and 150 to 1999 the endgame. 2000 means
  // counting and 3000 broken, and both also raise GameEnding. Any other value of 2000 or more
  // leaves the state empty.
  if (a < 50) {
    state = kOpening;
  } else if (a < 150) {
    state = kMiddle;
  } else if (a < 2000) {
    state = kEndgame;
  } else if (a == 2000 || a == 3000) {
    state = a == 2000 ? kCounting : kBroken;
    auto alive = Lifetime();
    Out(lineout::GameEnding, number);
    if (alive.expired()) return;
  }
  SetGameStatus(number, state);
}

void TTreateMessage::GameInterrupted(const std::string& rest) {
  std::string text = rest;
  // The game is marked broken, then the line's whole rest goes to the page.
  SetGameStatus(Item(text), kBroken);
  Out(lineout::GameInterrupted, rest);
}

void TTreateMessage::SetGameStatus(const std::string& number, const std::string& status) {
  // The status is changed only for a listed game, in the list and in the grid.
  if (!GameListed(number)) return;
  Games.ChangeAttribute("gameno", number, "status", status);
  if (TRecordGrid* grid = Grid(GameGrid)) grid->ChangeNodeByAttName("gameno", number, "status", status);
}

void TTreateMessage::GameInformation(const std::string& line, const std::string& rest) {
  std::string text = rest;
  // "210005" gives two events. The first holds the number, "1" if the user plays black or else
  // "0", then ";" and the game's record values. The second holds the number and the trimmed rest.
  if (line == serverline::GameInformation) {
    if (IsListMarker(Trim(text))) return;
    const std::string number = Item(text);
    if (!GameListed(number)) return;
    const bool black = gbk::equalsNoCase(Games.GetAttribute("gameno", number, "bp"), UserName);
    auto alive = Lifetime();
    Out(lineout::GameInformation, number + " " + (black ? "1" : "0") + ";" + GetGameInfo(number));
    if (alive.expired()) return;
    Out(lineout::GameInformationText, number + " " + Trim(text));
    return;
  }
  // 230004: N1 colour N2 N3 N4 N5 name1 name2
  const std::string n1 = IntToStr(StrToInt(Item(text)));
  const std::string colour = Item(text);
  std::string joined = n1 + "~" + (colour == "W" ? "0" : "1");
  for (int i = 0; i < 4; ++i) joined += "~" + IntToStr(StrToInt(Item(text)));
  const std::string name1 = Item(text);
  const std::string name2 = Item(text);
  // Both names must be listed, since their labels are taken from the player list.
  if (!PlayerListed(name1) || !PlayerListed(name2)) return;
  Out(lineout::GamePlayers, joined + "~" + PlayerLabel(name1) + "~" + PlayerLabel(name2) + "~" + name1 + "~" + name2);
}
