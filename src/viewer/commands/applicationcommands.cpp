// The commands on the reader's window and program.
#include <array>

#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

namespace {

// A bare word keeps its case, so only "CLOSE" in capitals closes.
void Close(ScriptCall& call) {
  if (!call.View.OnSendMessage) return;
  std::string msg = "CLOSE";
  call.View.OnSendMessage(msg);
}

constexpr std::array kApplicationCommands{
    CommandWord{"CLOSE", Close, true},
};

}  // namespace

std::span<const CommandWord> ApplicationCommands() { return kApplicationCommands; }
