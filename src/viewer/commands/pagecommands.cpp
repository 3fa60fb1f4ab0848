// The commands on the page itself.
#include <array>

#include "markup/parse/entities.h"
#include "viewer/commands/arguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

namespace {

// What a script block prints goes into the page in the block's place.
void Echo(ScriptCall& call) {
  call.View.EchoText +=
      DecodeCloseParen(DecodeOpenParen(DecodeAmpersand(DecodeQuotEntity(commands::Cleaned(call.Args)))));
}

constexpr std::array kPageCommands{
    CommandWord{"ECHO", Echo},
};

}  // namespace

std::span<const CommandWord> PageCommands() { return kPageCommands; }
