#include "net/goserver/treatemessage.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "net/goserver/challengeanswer.h"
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
// The version list goes on to other programs: kept to one line and bounded.
constexpr std::size_t kMaxVersionList = 64 * 1024;

}  // namespace

std::string TTreateMessage::Item(std::string& text) {
  // Items are cut with the blanks around them ignored; what follows keeps
  // the blanks it ends with, since the rest of a line is passed on as sent.
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;  // what trimming removes
  const std::string tail = text.substr(end);
  std::string item = CutItem(text, ' ');
  if (!text.empty()) text += tail;
  return item;
}

bool TTreateMessage::IsListMarker(std::string_view text) { return text == "--start--" || text == "--stop--"; }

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
  const std::string first = text.substr(0, blank);
  std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  auto alive = Lifetime();
  switch (code) {
    case 0: connection_->SendLine("300002 " + UserName); break;
    case 1: connection_->SendLine("300003 " + Password); break;
    case 253: AnswerChallenge(text); break;
    case 39: RequestLists(); break;
    case 40: VersionLine(Trim(rest)); break;
    case 997:
    case 998:
    case 999: Out(code, text); break;
    case 3: SchoolLine(rest); break;
    case 4: GameInformation(first, rest); break;
    case 6: Out(886, rest); break;
    case 7: GameLine(rest); break;
    case 8: Out(885, first == "250012" ? rest : first + " " + rest); break;
    case 9: {
      const std::string s = Item(rest);
      if (first == "250014") Out(884, "250014 " + s + " " + rest);
      else Out(884, s + " " + (first == "250013" ? "1_" : first == "250030" ? "2_" : "0_") + Trim(rest));
      break;
    }
    case 10:
      if (first == "240004") GameRemoved(rest);
      else PlayerStatistics(rest);
      break;
    case 11: Out(882, rest); break;
    case 12: GameState(rest); break;
    case 13: {
      const std::string name = Item(rest);
      const std::string third = Item(rest);
      OutEx(4, third + " " + PlayerAttr(name, "member") + " " + name + " " + PlayerAttr(name, "fullname") + " " + rest);
      break;
    }
    case 15:
      if (first == "250005") Out(881, rest);
      else if (first == "250021") GameInterrupted(rest);
      else Out(887, rest);
      break;
    case 19:
    case 24: {
      const std::string name = Item(rest);
      OutEx(code == 19 ? 2 : 3,
            name + " " + PlayerAttr(name, "member") + " " + PlayerAttr(name, "fullname") + " " + rest);
      break;
    }
    case 21:
      if (first == "240002") PlayerLeft(rest);
      break;
    case 22:
      if (!IsListMarker(Trim(rest))) OutEx(13, Trim(rest));
      break;
    case 23:
    case 26: {
      const std::string name = Item(rest);
      OutEx(code == 23 ? 14 : 11, name + " " + PlayerAttr(name, "fullname") + " " + rest);
      break;
    }
    case 25: {
      const std::string name = Item(rest);
      OutEx(10, name + " " + PlayerAttr(name, "fullname") + " " + PlayerAttr(name, "rank") + " " + rest);
      break;
    }
    case 27: PlayerLine(rest); break;
    case 61: OutEx(15, rest); break;
    case 64: OutEx(17, rest); break;
    case 66: OutEx(18, rest); break;
    case 106: OutEx(1, Trim(rest)); break;
    case 117: {
      const std::string said = Trim(rest);
      Out(503, said);
      if (alive.expired()) return;
      const std::size_t colon = said.find(':');
      const std::string number = Trim(colon == std::string::npos ? said : said.substr(colon + 1));
      int n = 0;
      if (!number.empty() && TryStrToInt(number, n)) Out(603, number);
      break;
    }
    case 120: {
      const std::string said = Trim(rest);
      const std::size_t blank = said.find(' ');
      Out(604, blank == std::string::npos ? std::string() : said.substr(0, blank + 1));
      if (alive.expired()) return;
      Out(605, blank == std::string::npos ? said : Trim(said.substr(blank + 1)));
      break;
    }
    case 121: {
      std::string said = Trim(rest);
      if (IsListMarker(said)) break;
      const std::string item = Item(said);
      const std::string name = Trim(said);
      OutEx(10, name + " " + PlayerAttr(name, "fullname") + " " + PlayerAttr(name, "rank") + " " + item);
      break;
    }
    case 122: OutEx(12, Trim(rest)); break;
    default: break;  // 252 (a wrong password) and the rest: nothing
  }
}

void TTreateMessage::AnswerChallenge(const std::string& challenge) {
  std::optional<TChallengeKey> key = TChallengeKey::FromSettings();
  if (!key) return;
  if (std::optional<std::string> answer = ::AnswerChallenge(challenge, *key, random_)) connection_->SendLine(*answer);
}

void TTreateMessage::RequestLists() {
  for (const char* request : {"310003", "310004", "310005", "310012"}) connection_->SendLine(request);
  Players.SetKeyRecord("name", UserName);
}

void TTreateMessage::VersionLine(const std::string& text) {
  if (text == "--start--") {
    VersionList.clear();
  } else if (text == "--stop--") {
    CheckVersions();
  } else {
    std::string entry = text;
    std::erase_if(entry, [](char c) { return c == '\r' || c == '\n'; });
    if (VersionList.size() + entry.size() < kMaxVersionList) VersionList += entry + ";";
  }
}

void TTreateMessage::CheckVersions() {
  auto alive = Lifetime();
  const std::string answer = Message("UPDATE " + VersionList);
  if (alive.expired()) return;
  if (answer == "TRUE") {
    connection_->SendLine("300005 0");
    return;
  }
  connection_->SendLine("300005 1");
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

TRecordGrid* TTreateMessage::Grid(const TWeakRef<TRecordGrid>& grid) const { return OnMessage ? grid.Get() : nullptr; }

void TTreateMessage::Out(int code, const std::string& text) {
  if (auto out = OnLineOut) out(code, text);
}

void TTreateMessage::OutEx(int code, const std::string& text) {
  if (auto out = OnLineOutEx) out(code, text);
}

std::string TTreateMessage::Message(std::string text) {
  if (auto message = OnMessage) message(text);
  return text;
}
