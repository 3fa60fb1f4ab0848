// TDOCViewer: the script host - the page's program and its hooks, running
// call texts, reading script variables, script streams and debug notices.
#include <system_error>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "base/textcutters.h"
#include "package/zippackage.h"
#include "viewer/books/systempackages.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/scripting/pagevalues.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

// Each hook forwards through the captured this pointer to a member of this viewer: outside
// function calls, system values, value sets, stream loads and the shelf-write check.
void TDOCViewer::WireScriptHost() {
  parts_->Script.SetHooks({
      .OutFunctionCall = [this](const std::string& name,
                                const std::string& args) { return ScriptExternalCall(name, args); },
      .GetValue = [this](const std::string& name, std::string& value,
                         std::uint8_t& kind) { ScriptSystemValue(name, value, kind); },
      .SetValue = [this](const std::string& name, std::string& value) { ScriptSetValue(name, value); },
      .LoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                           std::uint8_t mode) { LoadScriptStream(name, stream, mode); },
      // The shelf file is the user's: only pages of the reader's own books
      // write it.
      .WritesShelf = [this] { return Rights().WritesShelf(); },
  });
}

// Only a set of the application-close name, with case ignored, reaches the host; a set of any
// other name is dropped here. The host gets the close word, a blank and the value, addressed to
// the top target.
void TDOCViewer::ScriptSetValue(const std::string& Name, std::string& Value) {
  if (gbk::upper(Name) != targetwords::ApplicationClose) return;
  std::string msg =
      messagenames::Targeted(messagenames::TopTarget, std::string(targetwords::ApplicationClose).append(" ")) + Value;
  SendToHost(msg);
}

// The debug notice goes out first. Unlike AdmitSource, this takes Source's rights whole, so they
// can rise as well as fall.
void TDOCViewer::ResetScriptHost(const std::string& Notice, PageRights Source) {
  SendDebug(Notice);
  // A script still running keeps its program until it returns.
  parts_->Script.Reset();
  parts_->Styles.Clear();
  rights_ = Source;
  // The new program is no local page's: opened again, that page gets one
  // of its own.
  lastLocalPage_.clear();
}

// Rights here only ever fall. When Source is no lower, nothing changes and the last local page is
// kept.
void TDOCViewer::AdmitSource(PageRights Source) {
  // Routines the other source registered may run for this page's code.
  const PageRights lesser = rights_.Lesser(Source);
  if (lesser == rights_) return;
  rights_ = lesser;
  // The program is the local page's no more.
  lastLocalPage_.clear();
}

// While a SentRights scope is active, as in RunPendingRequest or RunSentCall, the effective rights
// are the lesser of the page's and the sender's. Otherwise they are the page's own.
PageRights TDOCViewer::Rights() const {
  const std::optional<PageRights> sent = SentRights::Current();
  return sent ? rights_.Lesser(*sent) : rights_;
}

void TDOCViewer::RunSentCall(const std::string& Call, PageRights Sender) {
  // What the call posts takes the sender's rights along (RequestQueue,
  // TSingleTimer).
  const SentRights sent(Sender);
  RunScriptCall(Call);
}

// Without a host message handler the notice is dropped. The host gets "DEBUG " and the text in a
// local copy, so any change it makes is discarded.
void TDOCViewer::SendDebug(const std::string& Text) {
  if (!OnSendMessage) return;
  std::string msg = "DEBUG " + Text;
  OnSendMessage(msg);
}

// Names are matched with case ignored. A name that matches nothing leaves Value and Kind as the
// caller gave them.
void TDOCViewer::ScriptSystemValue(const std::string& Name, std::string& Value, std::uint8_t& Kind) {
  std::string upper = gbk::upper(Name);
  if (upper == pagevalues::Version) {
    Value = std::to_string(installnames::ReaderVersion);
    Kind = kindInteger;
  } else if (upper == pagevalues::ParentTitle) {
    Value = ParentTitle;
    Kind = kindString;
  } else if (upper == pagevalues::ArchiveName) {
    // Only the file name after the last slash or backslash is given, so "books\a.zip" gives
    // "a.zip".
    std::size_t folder = gbk::findLastOf(ArchiveName, "\\/");
    Value = folder == std::string::npos ? ArchiveName : ArchiveName.substr(folder + 1);
    Kind = kindString;
  } else if (upper == pagevalues::ExePath) {
    Value = exeFolder_;
    Kind = kindString;
  } else if (upper == pagevalues::Width || upper == pagevalues::Height) {
    Value = IntToStr(upper == pagevalues::Width ? Width() : Height());
    Kind = kindInteger;
  } else if (upper.starts_with(pagevalues::LabelPrefix)) {
    // The key is the text after the first underscore of the name as given. Without an underscore,
    // npos + 1 wraps to 0 and the whole name is the key.
    LabelValue(Name.substr(gbk::find(Name, '_') + 1), Value, Kind);
  }
}

// The default is integer "0". It stays when there is no book or label, or when the key is missing
// from a label that does not start "IX:". A label that does start "IX:" always gives a quoted
// string, "" when the key is missing. Example: label "AB:LEVEL:3;" and key "level" give at = 2,
// start = 2 + 5 + 2 = 9, and the value "3".
void TDOCViewer::LabelValue(const std::string& Key, std::string& Value, std::uint8_t& Kind) {
  Value = "0";
  Kind = kindInteger;
  TZIPPackage* book = parts_->Directory.Book(ArchiveName);
  if (!book) return;
  std::string label = book->ReadLabel();
  if (label.empty()) return;
  bool quoted = label.starts_with("IX:");
  std::string upper = gbk::upper(label);
  std::size_t at = gbk::find(upper, ":" + gbk::upper(Key) + ":");
  std::string value;
  if (at != std::string::npos) {
    std::size_t start = at + Key.size() + 2;
    std::size_t end = gbk::find(label, ';', start);
    // An entry without its ";" has no value.
    if (end != std::string::npos) value = label.substr(start, end - start);
  } else if (!quoted) {
    return;
  }
  Value = quoted ? "\"" + value + "\"" : value;
  Kind = quoted ? kindString : kindInteger;
}

// The stream is made when the caller has none. If an exception is thrown, a read leaves the stream
// empty, but a store keeps the script's bytes.
void TDOCViewer::LoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream, std::uint8_t Mode) {
  if (!Stream) Stream = std::make_unique<TMemoryStream>();
  try {
    StreamFor(Name, *Stream, Mode);
  } catch (const std::exception&) {
    if (Mode != kStoreStream) Stream->Clear();
  }
}

// A store writes only when pagefiles gives a path in the data folder; otherwise nothing is
// written. System members, and any read with no book open, go through the resource loader; every
// other read comes straight from the open book.
void TDOCViewer::StreamFor(const std::string& Name, TMemoryStream& Stream, std::uint8_t Mode) {
  if (Mode == kStoreStream) {
    // A script saving to a name: the file goes into the data folder.
    if (std::optional<std::filesystem::path> file = pagefiles::InFolder(pagefiles::kData, Name, pagefiles::Use::Write))
      WriteFileBytes(*file, Stream.Bytes(), FileMode::CreateNoLink);
    return;
  }
  if (IsSystemMemberName(Name) || ArchiveName.empty()) {
    LoadResource(Name, Stream);
    return;
  }
  ReadBookMember(Name, Stream);
}

// A member that is read carries the open book's rights. A failed read empties the stream and
// carries no rights.
PageRights TDOCViewer::ReadBookMember(const std::string& Member, TMemoryStream& Stream) {
  if (parts_->Directory.ReadMember(ArchiveName, Member, Stream)) return PageRights::OfMember(ArchiveName);
  Stream.Clear();
  return PageRights::None();
}

void TDOCViewer::RunScriptCall(const std::string& Call) {
  RunScript([&] { parts_->Script.RunCall(Trim(Call)); });
}

std::string TDOCViewer::GetScriptVariable(const std::string& Name) {
  std::string value;
  RunScript([&] { value = parts_->Script.GetVar(Name); });
  return value;
}

// The command handler is set before the list takes ownership of the timer. The list itself is made
// with the first timer.
void TDOCViewer::AddTimer(std::unique_ptr<TSingleTimer> Timer) {
  Timer->OnCommand = [this](std::string& command) { HandleTimerCommand(command); };
  if (!parts_->Timers) parts_->Timers = std::make_unique<TTimerList>();
  parts_->Timers->AddTimer(std::move(Timer));
}

// The lists are made once. Their stream loads go through LoadScriptStream, so they follow the same
// store and read rules as script streams.
TStringListList& TDOCViewer::MadeStringLists() {
  if (!parts_->StringLists) {
    parts_->StringLists = std::make_unique<TStringListList>();
    parts_->StringLists->OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                                     std::uint8_t mode) { LoadScriptStream(name, stream, mode); };
  }
  return *parts_->StringLists;
}

// A command that TimerRequest turns into no request posts nothing.
void TDOCViewer::HandleTimerCommand(std::string& Msg) {
  std::optional<std::string> request = TimerRequest(Msg);
  // The request runs on the tick's account (RequestQueue).
  if (request) PostRequest(*request);
}
