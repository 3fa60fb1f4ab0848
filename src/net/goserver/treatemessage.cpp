/*
 * Turns classified server lines into the client's actions and events. HandleLine splits each line
 * into its code word and the rest. It answers the login prompts, the challenge and the lists'
 * go-ahead by sending lines, and it hands list lines to the list handlers. Other lines are
 * reshaped, with player details taken from Players, into OnLineOut or OnLineOutEx events, and the
 * lines of the relay table are shaped by Relay. The version list is gathered between its start and
 * stop markers and then checked through OnMessage; a refusal shows a message and ends the
 * application.
 */
#include "net/goserver/treatemessage.h"

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "net/goserver/challengeanswer.h"
#include "net/goserver/relaylines.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

// 本软件需要升级后才能继续使用，自动升级程序已经启动。
const std::string kMustUpdate =
    "\xB1\xBE\xC8\xED\xBC\xFE\xD0\xE8\xD2\xAA\xC9\xFD\xBC\xB6\xBA\xF3\xB2\xC5\xC4\xDC\xBC\xCC\xD0\xF8\xCA\xB9\xD3\xC3"
    "\xA3\xAC\xD7\xD4\xB6\xAF\xC9\xFD\xBC\xB6\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xC6\xF4\xB6\xAF\xA1\xA3";
// 请在升级完成后，再使用本软件。谢谢！
const std::string kComeBack =
    "\xC7\xEB\xD4\xDA\xC9\xFD\xBC\xB6\xCD\xEA\xB3\xC9\xBA\xF3\xA3\xAC\xD4\xD9\xCA\xB9\xD3\xC3\xB1\xBE\xC8\xED\xBC\xFE"
    "\xA1\xA3\xD0\xBB\xD0\xBB\xA3\xA1";
// The lines the client sends: the login's user name and password, the
// requests for the lists, and whether the client's versions will do.
constexpr char kUserNameLine[] = "300002 ";
constexpr char kPasswordLine[] = "300003 ";
// Sent in this order each time the server says the lists are ready.
constexpr const char* kListRequests[] = {"310003", "310004", "310005", "310012"};
constexpr char kVersionsAccepted[] = "300005 0";
constexpr char kVersionsRefused[] = "300005 1";
// The mark that a marked item gets by its server line.
struct LineMark {
  std::string_view line;
  std::string_view mark;
};
constexpr LineMark kLineMarks[] = {{"250013", "1_"}, {"250030", "2_"}};
constexpr std::string_view kOtherMark = "0_";  // "250031"

// Looks the code word up in kLineMarks; any code word not in the table, such as "250031", gets
// kOtherMark.
std::string_view MarkOf(std::string_view line) {
  for (const LineMark& m : kLineMarks)
    if (line == m.line) return m.mark;
  return kOtherMark;
}

// The version list goes on to other programs: kept to one line and bounded.
constexpr std::size_t kMaxVersionList = 64 * 1024;

}  // namespace

std::string TTreateMessage::Item(std::string& text) {
  // Items are cut with the blanks around them ignored; what follows keeps
  // the blanks it ends with, since the rest of a line is passed on as sent.
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;  // what trimming removes
  // The tail is the run of bytes at or below a blank at the end, such as the two blanks of "ab cd
  // ". It goes back only when something is left after the item, so cutting the last item leaves
  // text empty.
  const std::string tail = text.substr(end);
  std::string item = CutItem(text, ' ');
  if (!text.empty()) text += tail;
  return item;
}

bool TTreateMessage::IsListMarker(std::string_view text) { return text == kListStart || text == kListStop; }

TTreateMessage::TTreateMessage() : connection_(std::make_unique<TServerMessage>()) {
  connection_->OnLine = [this](int code, const std::string& text) { HandleLine(code, text); };
  Schools.SetSortName("members");
  for (TAliasMultiDataArray* list : {&Games, &Players, &Schools}) list->SetLimit(200);
}

TTreateMessage::~TTreateMessage() = default;

std::string TTreateMessage::GetGameInfo(std::string_view number) const {
  return Games.GetRecordValues("gameno", number);
}

std::string TTreateMessage::GetPlayerInfo(std::string_view name) const { return Players.GetRecordValues("name", name); }

void TTreateMessage::HandleLine(int code, const std::string& text) {
  // The line's code, and the rest after it and its blank, as sent.
  const std::size_t blank = text.find(' ');
  // With no blank, first is the whole line and rest is empty: "200002" gives first "200002" and
  // rest "".
  const std::string first = text.substr(0, blank);
  std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  // Out and OutEx call page handlers that may destroy this object, so alive is checked between two
  // events of the same line.
  auto alive = Lifetime();
  switch (code) {
    // The user name and the password go out appended to their fixed code words, each as one line.
    case lineclass::UserNamePrompt: connection_->SendLine(kUserNameLine + UserName); break;
    case lineclass::PasswordPrompt: connection_->SendLine(kPasswordLine + Password); break;
    // The whole line, code word included, is passed on to be answered.
    case lineclass::Challenge: AnswerChallenge(text); break;
    case lineclass::ListsReady: RequestLists(); break;
    case lineclass::VersionList: VersionLine(Trim(rest)); break;
    case lineclass::SocketError:
    case lineclass::Connected:
    case lineclass::Disconnected: Out(code, text); break;
    case lineclass::SchoolList: SchoolLine(rest); break;
    case lineclass::GameInformation: GameInformation(first, rest); break;
    case lineclass::GameList: GameLine(rest); break;
    case lineclass::RestWithLineCode:
      // "250012" relays only the rest; "250010" and "250011" keep their code word in front of it.
      Out(lineout::RestWithLineCode, first == serverline::RestAlone ? rest : first + " " + rest);
      break;
    case lineclass::MarkedItem: {
      const std::string s = Item(rest);
      // "250014" keeps its code word and the rest as sent. The other marked lines put the mark
      // before the trimmed rest, so "250013 x y" gives "x 1_y".
      if (first == serverline::WithItsCode) Out(lineout::MarkedItem, first + " " + s + " " + rest);
      else Out(lineout::MarkedItem, s + " " + std::string(MarkOf(first)) + Trim(rest));
      break;
    }
    case lineclass::GameRemovedOrStatistics:
      // "240004" removes a game; any other code word of this class, such as "240008", updates a
      // player's statistics.
      if (first == serverline::GameRemoved) GameRemoved(rest);
      else PlayerStatistics(rest);
      break;
    case lineclass::GameState: GameState(rest); break;
    case lineclass::ItemWithSchoolAndPlayer: {
      // The second item leads the event, followed by the first item's school, the first item
      // itself, its full name and whatever is left.
      const std::string name = Item(rest);
      const std::string third = Item(rest);
      OutEx(lineoutex::ItemWithSchoolAndPlayer,
            third + " " + PlayerAttr(name, "member") + " " + name + " " + PlayerAttr(name, "fullname") + " " + rest);
      break;
    }
    case lineclass::GameNotice:
      if (first == serverline::GameInterrupted) GameInterrupted(rest);
      else Relay(code, first, rest);
      break;
    case lineclass::PlayerLeft:
      // Only "240002" removes a player; lines of this class with any other code word are ignored.
      if (first == serverline::PlayerLeft) PlayerLeft(rest);
      break;
    case lineclass::ListEntry:
      if (!IsListMarker(Trim(rest))) OutEx(lineoutex::ListEntry, Trim(rest));
      break;
    case lineclass::PlayerWithRank: {
      const std::string name = Item(rest);
      OutEx(lineoutex::PlayerWithRank,
            name + " " + PlayerAttr(name, "fullname") + " " + PlayerAttr(name, "rank") + " " + rest);
      break;
    }
    case lineclass::PlayerList: PlayerLine(rest); break;
    case lineclass::TextWithNumber: {
      // For "117 score: 42" the text "score: 42" goes out, then "42" as its number. A text with no
      // colon is tried whole as the number, and a number that does not parse as an integer sends
      // no second event.
      const std::string said = Trim(rest);
      Out(lineout::Text, said);
      if (alive.expired()) return;
      const std::size_t colon = said.find(':');
      const std::string number = Trim(colon == std::string::npos ? said : said.substr(colon + 1));
      int n = 0;
      if (!number.empty() && TryStrToInt(number, n)) Out(lineout::TextNumber, number);
      break;
    }
    case lineclass::FirstWordAndRest: {
      const std::string said = Trim(rest);
      const std::size_t blank = said.find(' ');
      // The first word keeps its blank: "119 a b c" gives "a " and then "b c". A one-word text
      // gives an empty first word and the word itself as the rest.
      Out(lineout::FirstWord, blank == std::string::npos ? std::string() : said.substr(0, blank + 1));
      if (alive.expired()) return;
      Out(lineout::AfterFirstWord, blank == std::string::npos ? said : Trim(said.substr(blank + 1)));
      break;
    }
    case lineclass::PlayerWithRankAfterItem: {
      std::string said = Trim(rest);
      // The start and stop markers send nothing.
      if (IsListMarker(said)) break;
      // The item comes first in the line but last in the event: "7 p1" gives "p1", its full name
      // and rank, then "7".
      const std::string item = Item(said);
      const std::string name = Trim(said);
      OutEx(lineoutex::PlayerWithRank,
            name + " " + PlayerAttr(name, "fullname") + " " + PlayerAttr(name, "rank") + " " + item);
      break;
    }
    default: Relay(code, first, rest); break;  // the relayed lines; nothing for a wrong password and the rest
  }
}

void TTreateMessage::Relay(int code, const std::string& codeWord, std::string rest) {
  // FindRelayLine decides from the code and the code word whether the line is relayed; a null
  // result drops the line.
  const RelayLine* relay = FindRelayLine(code, codeWord);
  if (!relay) return;
  std::string text;
  switch (relay->shape) {
    case RelayShape::Rest: text = std::move(rest); break;
    case RelayShape::RestTrimmed: text = Trim(rest); break;
    case RelayShape::NameSchoolFullNameRest: {
      const std::string name = Item(rest);
      text = name + " " + PlayerAttr(name, "member") + " " + PlayerAttr(name, "fullname") + " " + rest;
      break;
    }
    case RelayShape::NameFullNameRest: {
      const std::string name = Item(rest);
      text = name + " " + PlayerAttr(name, "fullname") + " " + rest;
      break;
    }
  }
  // The table entry also chooses which callback gets the text.
  if (relay->event == RelayEvent::LineOut) Out(relay->eventCode, text);
  else OutEx(relay->eventCode, text);
}

void TTreateMessage::AnswerChallenge(const std::string& challenge) {
  // Without a key in the settings the challenge goes unanswered, and a line is sent only when an
  // answer is produced.
  std::optional<TChallengeKey> key = TChallengeKey::FromSettings();
  if (!key) return;
  if (std::optional<std::string> answer = ::AnswerChallenge(challenge, *key, random_)) connection_->SendLine(*answer);
}

void TTreateMessage::RequestLists() {
  // Lists are forgotten before the requests go out, so the new login's lists start empty. The user
  // name is then set as the key record.
  ForgetLists();
  for (const char* request : kListRequests) connection_->SendLine(request);
  Players.SetKeyRecord("name", UserName);
}

void TTreateMessage::VersionLine(const std::string& text) {
  // The start marker empties the list and the stop marker has it checked. Each entry loses its
  // line ends and gets a ";". An entry that would bring the list to kMaxVersionList bytes or more
  // is dropped: with 65530 bytes held, a 6-byte entry is skipped.
  if (text == kListStart) {
    VersionList.clear();
  } else if (text == kListStop) {
    CheckVersions();
  } else {
    std::string entry = text;
    std::erase_if(entry, [](char c) { return c == '\r' || c == '\n'; });
    if (VersionList.size() + entry.size() < kMaxVersionList) VersionList += entry + ";";
  }
}

void TTreateMessage::CheckVersions() {
  auto alive = Lifetime();
  // Only an answer of exactly "TRUE" accepts. With no OnMessage listener, Message gives back the
  // request text unchanged, and that counts as a refusal.
  const std::string answer = Message(std::string(messagenames::UpdateRequest) + VersionList);
  if (alive.expired()) return;
  if (answer == "TRUE") {
    connection_->SendLine(kVersionsAccepted);
    return;
  }
  connection_->SendLine(kVersionsRefused);
  // The refusal line is sent before the dialog is shown, and the application ends after the
  // dialog.
  Current<DialogService>().ShowMessage(kMustUpdate + "\r\n" + kComeBack);
  TerminateApplication();
}

std::string TTreateMessage::PlayerAttr(std::string_view name, std::string_view field) const {
  return Players.GetAttribute("name", name, field);
}

std::string TTreateMessage::PlayerLabel(std::string_view name) const {
  return PlayerAttr(name, "fullname") + "[" + PlayerAttr(name, "rank") + "]";
}

bool TTreateMessage::PlayerListed(std::string_view name) const { return !Players.FindRecord("name", name).empty(); }

bool TTreateMessage::GameListed(std::string_view number) const { return !Games.FindRecord("gameno", number).empty(); }

bool TTreateMessage::IsUser(std::string_view name) const { return gbk::equalsNoCase(name, UserName); }

// Without an OnMessage listener no grid is returned, so grid changes happen only when their
// messages can be heard.
TRecordGrid* TTreateMessage::Grid(const TWeakRef<TRecordGrid>& grid) const { return OnMessage ? grid.Get() : nullptr; }

// The callback is copied before the call, so a handler that clears OnLineOut does not destroy the
// function it is running in.
void TTreateMessage::Out(int code, const std::string& text) {
  if (auto out = OnLineOut) out(code, text);
}

void TTreateMessage::OutEx(int code, const std::string& text) {
  if (auto out = OnLineOutEx) out(code, text);
}

// The answer is whatever text holds after the handler has run; with no handler it is the text that
// was sent.
std::string TTreateMessage::Message(std::string text) {
  if (auto message = OnMessage) message(text);
  return text;
}
