#pragma once
// The client of the online Go server. It answers the login prompts and the
// challenge itself, asks for the lists, keeps the school, player and game
// lists, copies players and games into the grids the page named, and turns
// the server's coded lines into numbered events for its viewer. Each login
// starts with empty lists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/random.h"
#include "base/weakref.h"
#include "net/goserver/aliasmultidataarray.h"
#include "net/goserver/recordgrid.h"
#include "net/goserver/serverlinecodes.h"
#include "net/goserver/servermessage.h"

// The codes of the client's events, which the page's scripts see; those of
// the lines it relays unread are in their table (relaylines.h).
namespace lineout {
// The connection's events (lineclass) go on with their own codes.
inline constexpr int Text = 503;            // a text with a number ("117 ")
inline constexpr int TextNumber = 603;      // its number after ":", when whole
inline constexpr int FirstWord = 604;       // a line's first word ("119 ")
inline constexpr int AfterFirstWord = 605;  // and the rest
inline constexpr int GameEnding = 777;      // a game being counted or cut off
inline constexpr int GameInterrupted = 778;
inline constexpr int GameInformationText = 779;
inline constexpr int GameInformation = 880;
inline constexpr int GameRemoved = 883;
inline constexpr int MarkedItem = 884;
inline constexpr int RestWithLineCode = 885;
inline constexpr int GamePlayers = 888;  // a game's numbers and its two players
}  // namespace lineout

namespace lineoutex {
inline constexpr int ItemWithSchoolAndPlayer = 4;
inline constexpr int PlayerWithRank = 10;
inline constexpr int ListEntry = 13;
inline constexpr int SpecialPlayer = 16;  // a listed player of identity 2 or 3
inline constexpr int UserIdentity = 19;
inline constexpr int PlayerCount = 20;  // the player list is complete
inline constexpr int GameCount = 21;    // the game list is complete
}  // namespace lineoutex

class TTreateMessage : public TWeakTarget {
public:
  // The texts that begin and end each list the server sends.
  static constexpr std::string_view kListStart = "--start--";
  static constexpr std::string_view kListStop = "--stop--";

  TTreateMessage();
  ~TTreateMessage();
  TTreateMessage(const TTreateMessage&) = delete;
  TTreateMessage& operator=(const TTreateMessage&) = delete;

  std::function<void(int code, const std::string& text)> OnLineOut;
  std::function<void(int code, const std::string& text)> OnLineOutEx;
  // "UPDATE ..." (answered "TRUE" to go on), "SC ...", "SU 1", "DSU 1",
  // "SG 1", "DSG 1".
  TSendMessage OnMessage;

  TServerMessage& Connection() { return *connection_; }
  TAliasMultiDataArray Games;
  TAliasMultiDataArray Players;
  TAliasMultiDataArray Schools;

  std::string UserName;
  std::string Password;  // sent once at the server's prompt; never shown
  std::string VersionList;
  bool PlayersComplete = false;
  bool GamesComplete = false;
  TWeakRef<TRecordGrid> PlayerGrid;
  TWeakRef<TRecordGrid> GameGrid;

  void SetSchoolFormat(std::string_view rowTemplate) { Schools.SetRowTemplate(rowTemplate); }
  void SetGameFormat(std::string_view rowTemplate) { Games.SetRowTemplate(rowTemplate); }
  void SetPlayerFormat(std::string_view rowTemplate) { Players.SetRowTemplate(rowTemplate); }
  void SetKeyPlayerFormat(std::string_view format) { Players.SetKeyFormat(format); }
  // -1 keeps a value.
  void SetPlayerBorderAndMargin(int low, int high, int width) { Players.SetStatisticRange(low, high, width); }
  void SetPlayerReportType(unsigned char type) { Players.SetReportType(type); }
  void SetPlayerReportFormat(std::string_view format) { Players.SetReportFormat(format); }
  void SetShowSchool(std::string_view attribute, std::string_view value) { Players.SetShowFilter(attribute, value); }

  // The values of a game or player record, each followed by ";"; empty when
  // it is not listed.
  std::string GetGameInfo(std::string_view number) const;
  std::string GetPlayerInfo(std::string_view name) const;

  // The connection's line event.
  void HandleLine(int code, const std::string& text);

private:
  void AnswerChallenge(const std::string& challenge);
  void RequestLists();
  void VersionLine(const std::string& text);
  void CheckVersions();

  // The lists (school, player and game lines).
  // A new login's lists are sent whole: what an earlier connection listed
  // goes, from the lists and from the grids.
  void ForgetLists();
  void SchoolLine(const std::string& rest);
  void PlayerLine(const std::string& rest);
  void PlayerEntry(std::string rest);
  void PlayerLeft(const std::string& rest);
  void PlayerStatistics(const std::string& rest);
  void GameLine(const std::string& rest);
  void GameEntry(std::string rest);
  void GameRemoved(const std::string& rest);
  void GameState(const std::string& rest);
  void GameInterrupted(const std::string& rest);
  void GameInformation(const std::string& line, const std::string& rest);
  // Hands a line of the relay table on to the page; nothing for other lines.
  void Relay(int code, const std::string& codeWord, std::string rest);

  // Players' details by name, ignoring case; empty when not listed.
  std::string PlayerAttr(std::string_view name, std::string_view field) const;
  std::string PlayerLabel(std::string_view name) const;
  bool PlayerListed(std::string_view name) const;
  bool GameListed(std::string_view number) const;
  bool IsUser(std::string_view name) const;
  // The grid when it is set and someone listens to the messages.
  TRecordGrid* Grid(const TWeakRef<TRecordGrid>& grid) const;
  void SetGameStatus(const std::string& number, const std::string& status);

  // Cuts the next blank-separated item off `text`.
  static std::string Item(std::string& text);
  static bool IsListMarker(std::string_view text);
  void Out(int code, const std::string& text);
  void OutEx(int code, const std::string& text);
  // Raises OnMessage; gives the answer.
  std::string Message(std::string text);

  std::unique_ptr<TServerMessage> connection_;
  TRandom random_;
};
