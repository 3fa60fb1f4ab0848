#pragma once
// The numeric code (0 to 255) of a line from the online Go server, by the
// prefix the line begins with, and the codes of the connection's own events
// reported beside the lines. A challenge line (200001) is cut to the
// challenge alone. The lines that the client relays unread have their codes
// in their own table (relaylines.h).
#include <string>
#include <string_view>

namespace lineclass {

// The login: the prompts for the user name and the password (sent without
// a line end), the challenge, a refused password, the go-ahead to ask for
// the lists and the version list that follows it.
inline constexpr int UserNamePrompt = 0;   // "200002"
inline constexpr int PasswordPrompt = 1;   // "200003"
inline constexpr int Challenge = 253;      // "200001"
inline constexpr int WrongPassword = 252;  // "口令错误", "Invalid password!"
inline constexpr int ListsReady = 39;      // "200004"
inline constexpr int VersionList = 40;     // "200005", "40 "

// The lists and the lines that change them.
inline constexpr int SchoolList = 3;                // "210002"
inline constexpr int GameInformation = 4;           // "210005", "230004"
inline constexpr int GameList = 7;                  // "210004", "240003"
inline constexpr int GameRemovedOrStatistics = 10;  // "240004" a game removed, "240008" a player's statistics
inline constexpr int GameState = 12;                // "240005"
inline constexpr int GameNotice = 15;               // "250021" a game interrupted; "250001", "15 ", "250005" relayed
inline constexpr int PlayerLeft = 21;               // "240002"; "21 " does nothing
inline constexpr int PlayerList = 27;               // "210003", "240001", "27 "

// Lines that the client hands on to the page with a shape of their own.
inline constexpr int RestWithLineCode = 8;           // "250010", "250011"; "250012" without its code
inline constexpr int MarkedItem = 9;                 // "250013", "250030", "250031" marked; "250014" with its code
inline constexpr int ItemWithSchoolAndPlayer = 13;   // "230007", "13 "
inline constexpr int ListEntry = 22;                 // "210013", without the list's start and stop
inline constexpr int PlayerWithRank = 25;            // "240006", "25 "
inline constexpr int TextWithNumber = 117;           // "117 ": the text, then its number after ":"
inline constexpr int FirstWordAndRest = 120;         // "119 "
inline constexpr int PlayerWithRankAfterItem = 121;  // "250024"

// A line that no prefix matches.
inline constexpr int Unknown = 255;

// The connection's own events: a socket error (with its number), the
// connection made and the connection ended.
inline constexpr int SocketError = 997;
inline constexpr int Connected = 998;
inline constexpr int Disconnected = 999;

}  // namespace lineclass

// The server lines that share a code with others and that the client tells
// apart by the line itself.
namespace serverline {
inline constexpr std::string_view GameInformation = "210005";  // a game's details; "230004" its players
inline constexpr std::string_view GameRemoved = "240004";      // "240008" is a player's statistics
inline constexpr std::string_view PlayerLeft = "240002";       // "21 " does nothing
inline constexpr std::string_view GameInterrupted = "250021";
inline constexpr std::string_view RestAlone = "250012";    // relayed without its code
inline constexpr std::string_view WithItsCode = "250014";  // relayed with its code instead of a mark
}  // namespace serverline

int ClassifyServerLine(std::string& line);
