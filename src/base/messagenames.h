#pragma once
// The words of the texts that pages, the view, the reader's windows and the
// other programs of the installation send each other: link schemes, the
// view's requests, the host window's commands and the requests of other
// programs. One spelling each; the bytes are what books and peers send, so
// they never change.
#include <string>
#include <string_view>

namespace messagenames {

// A link that calls a routine of the page's script: "RUN://" + call.
inline constexpr std::string_view RunLink = "RUN://";
// A link that opens a page or a book of the install folder: "OPENBOOK://" +
// path.
inline constexpr std::string_view OpenBookLink = "OPENBOOK://";

// The view's request that opens a book package: "OPENBOOK " + its path.
// Shelves send it for the book they open.
inline constexpr std::string_view OpenBookRequest = "OPENBOOK ";
inline std::string OpenBook(std::string_view path) { return std::string(OpenBookRequest).append(path); }

// The view's request that runs a call of the page's script: "RUNSCRIPT " +
// call.
inline constexpr std::string_view RunScriptRequest = "RUNSCRIPT ";
inline std::string RunScript(std::string_view call) { return std::string(RunScriptRequest).append(call); }

// The command to the host window that starts a staged program: "SHELL " +
// program, then ParameterMark and its parameters.
inline constexpr std::string_view ShellCommand = "SHELL ";
inline constexpr std::string_view ParameterMark = "~^^**^^~";

// What the command line and other programs ask of the reader (scrambled):
// the shelf book, or "LOCALOPEN " + a book or page to open. Anything else
// ends the reader. The view queues the same "LOCALOPEN " request for the
// local pages that its links open.
inline constexpr std::string_view ShelfRequest = "LOCALM";
inline constexpr std::string_view LocalOpenRequest = "LOCALOPEN ";
inline std::string LocalOpen(std::string_view path) { return std::string(LocalOpenRequest).append(path); }

}  // namespace messagenames
