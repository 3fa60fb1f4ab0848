// The commands that the host window answers: the animation window, the
// reader's global data store, the option pool and the question whether a
// document window exists. Each builds a text message for the host; the
// host may answer by rewriting it.
#include <array>
#include <optional>

#include "base/sysutils.h"
#include "script/callarguments.h"
#include "viewer/commandhost.h"
#include "viewer/commands/scriptcall.h"

namespace {

using namespace commands;

std::string Argument(const ScriptCall& call) { return Trim(Cleaned(call.Args)); }

// The message as the host left it; nothing when no host listens.
std::optional<std::string> Send(ScriptCall& call, std::string msg) {
  if (!call.View.SendToHost(msg)) return std::nullopt;
  return msg;
}

// A message made of a fixed head and the argument.
template <const char* Head>
void SendWithArgument(ScriptCall& call) {
  Send(call, Head + Argument(call));
}

// A message that is only its head; arguments are not read.
template <const char* Head>
void SendHead(ScriptCall& call) {
  Send(call, Head);
}

// A question: the host writes its answer over the message.
void Ask(ScriptCall& call, std::string msg) {
  if (std::optional<std::string> answer = Send(call, std::move(msg))) call.Result = Quoted(*answer);
}

constexpr char kAnimateWidth[] = "____ANIMATE____WIDTH ";
constexpr char kAnimateHeight[] = "____ANIMATE____HEIGHT ";
constexpr char kAnimateLeft[] = "____ANIMATE____LEFT ";
constexpr char kAnimateTop[] = "____ANIMATE____TOP ";
constexpr char kAnimateFile[] = "____ANIMATE____FILENAME ";
constexpr char kAnimateStart[] = "____ANIMATE____START";
constexpr char kAnimateSuspend[] = "____ANIMATE____SUSPEND";
constexpr char kAnimateResume[] = "____ANIMATE____RESUME";
constexpr char kAnimateHide[] = "____ANIMATE____HIDE";
constexpr char kSaveString[] = "____SAVESTRINGTOGLDATA____";
constexpr char kSaveStream[] = "____SAVESTREAMTOGLDATA____";
constexpr char kSaveToFile[] = "____SAVEGLDATATOFILE____";
constexpr char kClearOption[] = "____CLEAROPTION____";

// The animation window plays from the open book's package.
void PrepareAnimate(ScriptCall& call) {
  if (!call.View.PackageName().empty()) Send(call, "____ANIMATE____ARCHIVENAME " + call.View.PackageName());
}

// The value is everything after the name's comma, commas included.
void SetOption(ScriptCall& call) {
  std::string text = Argument(call);
  std::size_t comma = text.find(',');
  std::string name = Trim(text.substr(0, comma));
  std::string value = comma == std::string::npos ? std::string() : Trim(text.substr(comma + 1));
  Send(call, "____SETOPTION____" + name + "_" + value);
}

void GetOption(ScriptCall& call) { Ask(call, "____GETOPTION____" + Argument(call) + "_"); }

void CheckSdiExists(ScriptCall& call) { Ask(call, "____SDIWINDOW____" + Argument(call) + "_"); }

constexpr std::array kHostCommands{
    CommandWord{"ANIMATEWIDTH", SendWithArgument<kAnimateWidth>},
    CommandWord{"ANIMATEHEIGHT", SendWithArgument<kAnimateHeight>},
    CommandWord{"ANIMATELEFT", SendWithArgument<kAnimateLeft>},
    CommandWord{"ANIMATETOP", SendWithArgument<kAnimateTop>},
    CommandWord{"PREPAREANIMATE", PrepareAnimate},
    CommandWord{"LOADANIMATE", SendWithArgument<kAnimateFile>},
    CommandWord{"ANIMATESTART", SendHead<kAnimateStart>},
    CommandWord{"ANIMATEPAUSE", SendHead<kAnimateSuspend>},
    CommandWord{"ANIMATECONTINUE", SendHead<kAnimateResume>},
    CommandWord{"ANIMATEHIDE", SendHead<kAnimateHide>},
    CommandWord{"SAVESTRINGTOGLDATA", SendWithArgument<kSaveString>},
    CommandWord{"SAVESTREAMTOGLDATA", SendWithArgument<kSaveStream>},
    CommandWord{"SAVEGLDATATOFILE", SendWithArgument<kSaveToFile>},
    CommandWord{"SETOPTION", SetOption},
    CommandWord{"GETOPTION", GetOption},
    CommandWord{"CLEAROPTION", SendHead<kClearOption>},
    CommandWord{"CHECKSDIEXISTS", CheckSdiExists},
};

}  // namespace

std::span<const CommandWord> HostCommands() { return kHostCommands; }
