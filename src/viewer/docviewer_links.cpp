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
#include "viewer/books/bookpages.h"
#include "viewer/books/bookshelf.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

namespace {

namespace mn = messagenames;

// Matched on the text as written, case counting.
constexpr std::string_view kForwardedAsWritten[] = {mn::DebugWord, mn::AddToSoundListWord, mn::HintWord};
// Matched on the upper-cased text.
constexpr std::string_view kForwardedPrefixes[] = {mn::TitleWord,   mn::VersionWord, mn::ExportLink,
                                                   mn::BrowserLink, mn::DeleteLink,  mn::CreateIndexLink};
constexpr std::string_view kForwardedSchemes[] = {mn::ConnectLink, mn::PatchLink, mn::CommLink};
constexpr std::string_view kWindowWords[] = {mn::HideInfoPanelWord, mn::NoEscapeWord};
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
  // A text that the host answers with a new size for the view: the layout
  // at that size runs the page's blocks again, as the work's that sent the
  // text. A text that leaves the size as it is keeps no account, so that a
  // size a person makes later is laid out as the person's work.
  auto forward = [&] {
    const std::string sent = Msg;
    SendToHost(Msg);
    if (Msg != mn::NewSizeAnswer || sent == Msg) return;
    windowWork_ = limits::Posting();
    windowWorkSize_.reset();
    AwaitPromisedSize();
    Msg = sent;
  };
  std::string upper = gbk::upper(Msg);
  if (startsWithAny(Msg, kForwardedAsWritten) || startsWithAny(upper, kForwardedPrefixes)) return forward();
  if (upper.starts_with(mn::FixWindowWord)) {
    if (fixWindows_.Pass(upper)) forward();
    return;
  }
  if (FixWindowGate::IsWindowLook(upper) || equalsAny(upper, kWindowWords)) {
    fixWindows_.Pass(upper);
    return forward();
  }
  if (upper.starts_with(mn::FormWord)) {
    std::string text = Msg;
    return ParseFormLink(Msg, text);
  }
  if (startsWithAny(upper, kForwardedSchemes) || Msg.starts_with(mn::TargetMark)) return forward();

  std::string trimmed = Trim(upper);
  if (trimmed == mn::CloseWord) {
    Msg = mn::CloseWord;
    return forward();
  }
  if (trimmed.starts_with(std::string(mn::MinWidthWord) + " ")) return forward();
  if (trimmed.starts_with(mn::RunLink)) {
    PostRequest(mn::RunScript(DecodeCloseParen(DecodeOpenParen(Msg.substr(mn::RunLink.size())))));
    return;
  }

  // A second click on the same link does nothing, except in a frame.
  if (!InFrame && Msg == lastLink_) return;
  lastLink_ = Msg;
  auto rest = [&](std::string_view scheme) { return Msg.substr(std::min(scheme.size(), Msg.size())); };
  auto request = [&](std::string_view word, std::string_view scheme) { return std::string(word) + rest(scheme); };
  if (trimmed.starts_with(mn::SubmitLink)) {
    SetRequest(request(mn::SubmitRequest, mn::SubmitLink));
  } else if (trimmed.starts_with(mn::FileLink)) {
    OpenSchemeLink(Msg, request(mn::LocalOpenRequest, mn::FileLink));
  } else if (trimmed.starts_with(mn::ServerLink)) {
    SetRequest(request(mn::ServerOpenRequest, mn::ServerLink));
  } else if (trimmed.starts_with(mn::HttpLink)) {
    OpenSchemeLink(Msg, request(mn::ServerHttpRequest, mn::HttpLink));
  } else if (trimmed.starts_with(mn::BookLink)) {
    if (gbk::find(Msg, '=') == std::string::npos) return;
    std::int64_t size = 0;
    int id = 0;
    try {
      size = queryValue(trimmed, kSizeKey);
      id = queryValue(trimmed, kIdKey);
    } catch (const EConvertError&) {
      return;  // a book link with a bad size or id asks for nothing
    }
    if (std::optional<std::string> page = ShelvedBookPage(id, false))
      return SetRequest(std::string(mn::SetContentRequest) + *page);
    parts_->Downloads.ExpectBook(size, id);
    SetRequest(request(mn::ServerBookRequest, mn::BookLink));
  } else if (trimmed.starts_with(mn::OpenBookLink)) {
    SetRequest(request(mn::OpenBookRequest, mn::OpenBookLink));
  } else if (trimmed.starts_with(mn::FreeBookLink)) {
    SetRequest(request(mn::FreeBookRequest, mn::FreeBookLink));
  } else {
    forward();
  }
}

void TDOCViewer::OpenSchemeLink(const std::string& Msg, const std::string& Request) {
  if (!InFrame || FrameName.empty()) return SetRequest(Request);
  // The host opens the link in this view's frame.
  std::string link = gbk::find(Msg, mn::TargetMark) != std::string::npos ? Msg : mn::Targeted(FrameName, Msg);
  SendToHost(link);
  parts_->Requests.ClearPending();
}

std::optional<std::string> TDOCViewer::ShelvedBookPage(int ID, bool SceneLink) {
  std::unique_ptr<ShelfCatalog> shelves = Current<BookShelves>().Open(ShelfFile);
  std::string shelf;
  std::optional<ShelfBook> book = FindServerBook(*shelves, ID, shelf);
  if (!book) return std::nullopt;
  return AlreadyDownloadedPage(*book, shelf, SceneLink);
}
