// The commands on the reader's window and program: closing the window,
// ending the program, starting an update, writing the open book's label.
#include <array>

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"

namespace {

using namespace commands;

// A bare word keeps its case, so only "CLOSE" in capitals closes.
void Close(ScriptCall& call) {
  std::string msg(messagenames::CloseWord);
  call.Window.SendToHost(msg);
}

void Terminate(ScriptCall&) { TerminateApplication(); }

// The page ends at once; its objects go when the running script returns.
// The request timer's next tick takes the update before anything queued.
void Update(ScriptCall& call) {
  std::string arguments = Trim(Cleaned(call.Args));
  call.Page.ResetDocument();
  call.Page.SetPriorityRequest(std::string(messagenames::UpdateRequest) + arguments);
}

// The package object is made for this one write and freed however it ends;
// a file error ends the script.
void WriteLabel(ScriptCall& call) {
  if (call.Book.PackageName().empty()) return;
  TZIPPackage package(true);
  package.Open(call.Book.PackageName());
  package.WriteLabel(Trim(Cleaned(call.Args)));
}

constexpr std::array kApplicationCommands{
    CommandWord{messagenames::CloseWord, Close, WordRule::Exact},
    CommandWord{"TERMINATE", Terminate, WordRule::Exact},
    CommandWord{"UPDATE", Update, {}, {kPageVerb | kDocumentVerb, DocumentRule::DoesNothing}},
    CommandWord{"WRITELABEL", WriteLabel, {}, {kPageVerb | kDocumentVerb, DocumentRule::DoesNothing}},
};

}  // namespace

std::span<const CommandWord> ApplicationCommands() { return kApplicationCommands; }
