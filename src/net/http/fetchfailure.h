#pragma once
// Why a transfer of the HTTP clients failed, and the one way a person is
// told of it: a message box naming what could not be fetched (a page, a
// book, the reply to a submitted form, an update program), from where, and
// why. Failure codes are the socket error numbers that page scripts see
// (platform/clientsocket.h), a reply's HTTP status, or the clients' own
// numbers below.
#include <string>
#include <string_view>

class HttpReply;

namespace fetchfailure {

// A reply that ended before it was whole, reported as the socket error
// "connection aborted".
inline constexpr int CutShort = 10053;
// A reply that came whole but cannot be read (a status line or a chunk
// that is no HTTP, damaged compressed data), reported as the socket error
// "protocol not supported".
inline constexpr int Unreadable = 10043;
// A reply larger than the setting allows, reported as "no buffer space".
inline constexpr int TooLarge = 10055;
// The server closed without sending anything.
inline constexpr int EmptyReply = 10057;
// What arrived could not be written whole to its file (the disk is full,
// or the file cannot be written): the host's number for a full disk.
inline constexpr int NotSaved = 28;

// Why a reply that has ended failed (it is finished here): no reply, a
// status other than 2xx, or one of the faults above; 0 when its body is
// whole and readable.
int OfReply(HttpReply& reply);

// What could not be fetched.
enum class What { Page, Book, FormReply, UpdateProgram };

// The reason, in words (GBK).
std::string Reason(int code);
// The whole text of the message: what, from where (`address`: the server
// and path as the reader asked them), and why.
std::string Text(What what, std::string_view address, int code);
// The same with the reason in words (GBK), for what the reader itself finds
// wrong with what arrived.
std::string Text(What what, std::string_view address, std::string_view reason);
// Shows that text in a message box.
void Tell(What what, std::string_view address, int code);
void Tell(What what, std::string_view address, std::string_view reason);

}  // namespace fetchfailure
