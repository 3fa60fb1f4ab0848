// TDOCViewer: the link handler, which every clicked link, directive and
// page-object message reaches: it forwards window commands to the host,
// parses form definitions, and turns navigation and script links into
// requests.
#include <algorithm>
#include <iterator>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "viewer/bookpages.h"
#include "viewer/bookshelf.h"
#include "viewer/docviewer.h"

namespace {

// Matched on the text as written, case counting.
constexpr std::string_view kForwardedAsWritten[] = {"DEBUG ", "ADDTOMDC ", "HINT "};
// Matched on the upper-cased text.
constexpr std::string_view kForwardedPrefixes[] = {"TITLE ", "VERSION ",  "EXPORT://",
                                                   "IE://",  "DELETE://", "CREATEINDEX://"};
constexpr std::string_view kForwardedSchemes[] = {"CONNECT://", "PATCH://", "COMM://"};
// Window looks that let the next FIXWINDOW through again.
constexpr std::string_view kWindowLooks[] = {"NOBORDER", "MAXIMIZE", "CANSIZE"};
constexpr std::string_view kWindowWords[] = {"HIDEINFOPANEL", "NOESCAPE"};
constexpr std::string_view kFramePrefix = "____";
constexpr std::string_view kBookScheme = "BOOK://";
constexpr std::string_view kSizeKey = "&FILE_SIZE=";
constexpr std::string_view kIdKey = "&BOOK_ID=";

template <std::size_t N>
bool startsWithAny(std::string_view text, const std::string_view (&prefixes)[N]) {
  return std::any_of(std::begin(prefixes), std::end(prefixes), [&](std::string_view p) { return text.starts_with(p); });
}

template <std::size_t N>
bool equalsAny(std::string_view text, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), text) != std::end(words);
}

// The integer after `key` up to the next "&"; a missing or bad value is a
// conversion error.
int queryValue(const std::string& upper, std::string_view key) {
  std::size_t at = gbk::find(upper, key);
  if (at == std::string::npos) throw EConvertError("'' is not a valid integer value");
  std::string value = upper.substr(at + key.size());
  return StrToInt(value.substr(0, gbk::find(value, '&')));
}

}  // namespace

void TDOCViewer::HandleLink(std::string& Msg) {
  auto forward = [&] { SendToHost(Msg); };
  std::string upper = gbk::upper(Msg);
  if (startsWithAny(Msg, kForwardedAsWritten) || startsWithAny(upper, kForwardedPrefixes)) return forward();
  if (upper.starts_with("FIXWINDOW")) {
    if (fixWindowSent_) return;
    fixWindowSent_ = true;
    return forward();
  }
  if (equalsAny(upper, kWindowLooks)) {
    fixWindowSent_ = false;
    return forward();
  }
  if (equalsAny(upper, kWindowWords)) return forward();
  if (upper.starts_with("FORM ")) {
    std::string text = Msg;
    return ParseFormLink(Msg, text);
  }
  if (startsWithAny(upper, kForwardedSchemes) || Msg.starts_with(kFramePrefix)) return forward();

  std::string trimmed = Trim(upper);
  if (trimmed == "CLOSE") {
    Msg = "CLOSE";
    return forward();
  }
  if (trimmed.starts_with("MINWIDTH ")) return forward();
  if (trimmed.starts_with(messagenames::RunLink)) {
    PostRequest(messagenames::RunScript(DecodeCloseParen(DecodeOpenParen(Msg.substr(messagenames::RunLink.size())))));
    return;
  }

  // A second click on the same link does nothing, except in a frame.
  if (!InFrame && Msg == lastLink_) return;
  lastLink_ = Msg;
  auto rest = [&](std::string_view scheme) { return Msg.substr(std::min(scheme.size(), Msg.size())); };
  if (trimmed.starts_with("SUBMIT://")) {
    SetRequest("SUBMIT " + rest("SUBMIT://"));
  } else if (trimmed.starts_with("FILE://")) {
    OpenSchemeLink(Msg, messagenames::LocalOpen(rest("FILE://")));
  } else if (trimmed.starts_with("NS://")) {
    SetRequest("SERVEROPEN " + rest("NS://"));
  } else if (trimmed.starts_with("HTTP://")) {
    OpenSchemeLink(Msg, "SERVERHTTP " + rest("HTTP://"));
  } else if (trimmed.starts_with(kBookScheme)) {
    if (gbk::find(Msg, '=') == std::string::npos) return;
    try {
      std::int64_t size = queryValue(trimmed, kSizeKey);
      downloads_.ExpectBook(size, queryValue(trimmed, kIdKey));
    } catch (const EConvertError&) {
      return;  // a book link with a bad size or id asks for nothing
    }
    std::optional<std::string> page = ShelvedBookPage(false);
    SetRequest(page ? "SETCONTENT " + *page : "SERVERBOOK " + rest(kBookScheme));
  } else if (trimmed.starts_with(messagenames::OpenBookLink)) {
    SetRequest(messagenames::OpenBook(rest(messagenames::OpenBookLink)));
  } else if (trimmed.starts_with("FBOOK://")) {
    SetRequest("FREEBOOK " + rest("FBOOK://"));
  } else {
    forward();
  }
}

void TDOCViewer::OpenSchemeLink(const std::string& Msg, const std::string& Request) {
  if (!InFrame || FrameName.empty()) return SetRequest(Request);
  // The host opens the link in this view's frame.
  std::string link = gbk::find(Msg, kFramePrefix) != std::string::npos
                         ? Msg
                         : std::string(kFramePrefix) + FrameName + std::string(kFramePrefix) + Msg;
  SendToHost(link);
  requests_.ClearPending();
}

std::optional<std::string> TDOCViewer::ShelvedBookPage(bool SceneLink) {
  std::unique_ptr<BookShelf> shelves = Current<BookShelves>().Open(ShelfFile);
  std::string shelf;
  std::optional<ShelfBook> book = shelves->FindBookByID(downloads_.BookID(), shelf);
  if (!book) return std::nullopt;
  downloads_.TakeBookID();
  return AlreadyDownloadedPage(*book, shelf, SceneLink);
}
