#pragma once
// The words of the texts that pages, the view, the reader's windows and the
// other programs of the installation send each other: link schemes, the
// view's requests, the host window's words and the requests of other
// programs. One spelling each; the bytes are what books and peers send, so
// they never change.
#include <optional>
#include <string>
#include <string_view>

#include "base/gbk.h"

namespace messagenames {

// --- Link schemes: a clicked link, "SCHEME://" + what it names ---

// Calls a routine of the page's script: "RUN://" + call.
inline constexpr std::string_view RunLink = "RUN://";
// Opens a page or a book of the install folder: "OPENBOOK://" + path.
inline constexpr std::string_view OpenBookLink = "OPENBOOK://";
// Sends the page's form.
inline constexpr std::string_view SubmitLink = "SUBMIT://";
// Opens a local page.
inline constexpr std::string_view FileLink = "FILE://";
// Opens a page of the book server.
inline constexpr std::string_view ServerLink = "NS://";
// Opens a downloaded page; the host's browser word turns an address into it.
inline constexpr std::string_view HttpLink = "HTTP://";
// Buys a book of the server: "BOOK://" + name, with "&FILE_SIZE=" and
// "&BOOK_ID=" in its query.
inline constexpr std::string_view BookLink = "BOOK://";
// Downloads a free book of the server.
inline constexpr std::string_view FreeBookLink = "FBOOK://";
// Links the view forwards to the host window as they are.
inline constexpr std::string_view ExportLink = "EXPORT://";
inline constexpr std::string_view BrowserLink = "IE://";
inline constexpr std::string_view DeleteLink = "DELETE://";
inline constexpr std::string_view CreateIndexLink = "CREATEINDEX://";
inline constexpr std::string_view ConnectLink = "CONNECT://";
inline constexpr std::string_view PatchLink = "PATCH://";
inline constexpr std::string_view CommLink = "COMM://";

// A scene writes the ":" of a link as "?" and its "?" as "&qmark" (its
// attribute texts keep ":" for themselves): the link as the view opens it.
inline constexpr std::string_view SceneQuestionMark = "&qmark";
inline std::string SceneLinkText(std::string_view written) {
  std::string text = gbk::replaceChar(written, '?', ':');
  for (std::size_t at = gbk::find(text, SceneQuestionMark); at != std::string::npos;
       at = gbk::find(text, SceneQuestionMark, at + 1))
    text.replace(at, SceneQuestionMark.size(), "?");
  return text;
}

// --- The view's requests: a word, then its argument after the blank ---

// Opens a book package: "OPENBOOK " + its path. Shelves send it for the
// book they open.
inline constexpr std::string_view OpenBookRequest = "OPENBOOK ";
inline std::string OpenBook(std::string_view path) { return std::string(OpenBookRequest).append(path); }

// Runs a call of the page's script: "RUNSCRIPT " + call.
inline constexpr std::string_view RunScriptRequest = "RUNSCRIPT ";
inline std::string RunScript(std::string_view call) { return std::string(RunScriptRequest).append(call); }

// Whole-word requests, matched in any case: draw the page again, lay it
// out again.
inline constexpr std::string_view PaintRequest = "PAINT";
inline constexpr std::string_view DocRewriteRequest = "DOCREWRITE";
// The paint request as the view's commands and the nested document queue it
// for themselves.
inline constexpr std::string_view QueuedPaint = "paint";
// A page's frameset for the host window: "FRAME " + the frameset text.
inline constexpr std::string_view FrameRequest = "FRAME ";
// Opens a downloaded book package, a downloaded page.
inline constexpr std::string_view NewArchiveRequest = "NEWARCHIVE ";
inline constexpr std::string_view NewHttpRequest = "NEWHTTP ";
// Shows a page given as its text.
inline constexpr std::string_view SetContentRequest = "SETCONTENT ";
// Downloads a free book, buys a book, opens a server page (downloaded,
// or by the book server's name).
inline constexpr std::string_view FreeBookRequest = "FREEBOOK ";
inline constexpr std::string_view ServerBookRequest = "SERVERBOOK ";
inline constexpr std::string_view ServerHttpRequest = "SERVERHTTP ";
inline constexpr std::string_view ServerOpenRequest = "SERVEROPEN ";
// Updates the program from an address; the host window's word of the same
// spelling hands the text to the download centre, as it does the game
// server's list of versions that the view passes on with it.
inline constexpr std::string_view UpdateRequest = "UPDATE ";
// A sent form; it asks nothing more of the view.
inline constexpr std::string_view SubmitRequest = "SUBMIT ";

// --- The host window's words: what the views send their window ---

// A debug line, shown when the tools window is open.
inline constexpr std::string_view DebugWord = "DEBUG ";
// A notice of the downloader that needs nothing done.
inline constexpr std::string_view NothingWord = "SBSB";
// A book for the download centre.
inline constexpr std::string_view DownloadWord = "DOWNLOAD ";
// The tip or hint page of the link under the mouse: "HINT " + hint, "HINT "
// alone when the mouse leaves it.
inline constexpr std::string_view HintWord = "HINT ";
// Sounds for the sound list.
inline constexpr std::string_view AddToSoundListWord = "ADDTOMDC ";
// A board's counted result and a board's print: the host does nothing.
inline constexpr std::string_view CountWord = "CALC ";
inline constexpr std::string_view PrintWord = "PRINT ";
// The versions a page needs.
inline constexpr std::string_view VersionWord = "VERSION ";
// The window's title.
inline constexpr std::string_view TitleWord = "TITLE ";
// The window's looks: a fixed size ("FIXWINDOW" [+ " " width [+ " "
// height]]), sizeable, no border, maximised, no info panel, no closing by
// Escape, and the least width ("MINWIDTH " + width).
inline constexpr std::string_view FixWindowWord = "FIXWINDOW";
inline constexpr std::string_view CanSizeWord = "CANSIZE";
inline constexpr std::string_view NoBorderWord = "NOBORDER";
inline constexpr std::string_view MaximizeWord = "MAXIMIZE";
inline constexpr std::string_view HideInfoPanelWord = "HIDEINFOPANEL";
inline constexpr std::string_view NoEscapeWord = "NOESCAPE";
inline constexpr std::string_view MinWidthWord = "MINWIDTH";
// The host's answer in place to a window text that gives the viewer a new
// size: the text is replaced by this word. A text the host leaves as it is
// leaves the size as it is.
inline constexpr std::string_view NewSizeAnswer = "NEWSIZE";
// Closes the window (the whole text, in capitals).
inline constexpr std::string_view CloseWord = "CLOSE";
// A line for the status bar: "NETMSG " + text.
inline constexpr std::string_view NetMessageWord = "NETMSG ";
// A page's form definition: "FORM name$method$action".
inline constexpr std::string_view FormWord = "FORM ";
// A sound a board or a page plays: "PLAYSOUND " + name.
inline constexpr std::string_view PlaySoundWord = "PLAYSOUND ";

// --- The document windows' own words (pop-up, embedded, nested, hint) ---

// Matched at the start of the trimmed text in capitals; a word with a
// trailing blank takes the value after it. The windows also take TitleWord,
// CanSizeWord, NoBorderWord and CloseWord above.
// See-through: "ALFABLEND " + 0 to 255.
inline constexpr std::string_view AlphaBlendWord = "ALFABLEND ";
// Stays above the other windows.
inline constexpr std::string_view StayOnTopWord = "WITHIN";
// Place and size: the number as value. In an embedded or nested window a
// negative number counts from the parent's right or bottom edge, and the
// width or height may be ToRightEdge or ToBottomEdge.
inline constexpr std::string_view WindowWidthWord = "WIDTH ";
inline constexpr std::string_view WindowLeftWord = "LEFT ";
inline constexpr std::string_view WindowTopWord = "TOP ";
inline constexpr std::string_view WindowHeightWord = "HEIGHT ";
inline constexpr std::string_view ToRightEdge = "TORIGHT";
inline constexpr std::string_view ToBottomEdge = "TOBOTTOM";
// A tool window's border, fixed or sizeable.
inline constexpr std::string_view ToolWindowWord = "TOOLWIN";
inline constexpr std::string_view SizeableToolWindowWord = "SIZETOOLWIN";
// Shows the window; the next showing of a pop-up or hint window is modal.
inline constexpr std::string_view VisibleWord = "VISIBLE";
inline constexpr std::string_view ShowModalWord = "SHOWMODAL";

// Marks a word for a window, a frame or a part of the host window:
// "____" + target + "____" + the rest ("____TOP____...",
// "____SDIWINDOW____...", a frame's name).
inline constexpr std::string_view TargetMark = "____";
inline std::string Targeted(std::string_view target, std::string_view rest) {
  return std::string(TargetMark).append(target).append(TargetMark).append(rest);
}
// A marked text's parts: what stands between its first two marks and what
// follows the second; nothing when the text does not begin with a mark or
// has no second one.
struct TargetedText {
  std::string_view Target;
  std::string_view Rest;
};
inline std::optional<TargetedText> SplitTargeted(std::string_view text) {
  if (!text.starts_with(TargetMark)) return std::nullopt;
  const std::size_t second = text.find(TargetMark, TargetMark.size());
  if (second == std::string_view::npos) return std::nullopt;
  return TargetedText{text.substr(TargetMark.size(), second - TargetMark.size()),
                      text.substr(second + TargetMark.size())};
}
// The target of the main window's own words.
inline constexpr std::string_view TopTarget = "TOP";

// The command to the host window that starts a staged program: "SHELL " +
// program, then ParameterMark and its parameters. The host answers
// ShellRefused in its place when it will not start the program (it said
// why), so that the view leaves its waiting page.
inline constexpr std::string_view ShellCommand = "SHELL ";
inline constexpr std::string_view ParameterMark = "~^^**^^~";
inline constexpr std::string_view ShellRefused = "SHELLREFUSED";

// --- Other programs ---

// What the command line and other programs ask of the reader (scrambled):
// the shelf book, or "LOCALOPEN " + a book or page to open. Anything else
// ends the reader. The view queues the same "LOCALOPEN " request for the
// local pages that its links open.
inline constexpr std::string_view ShelfRequest = "LOCALM";
inline constexpr std::string_view LocalOpenRequest = "LOCALOPEN ";
inline std::string LocalOpen(std::string_view path) { return std::string(LocalOpenRequest).append(path); }

}  // namespace messagenames
