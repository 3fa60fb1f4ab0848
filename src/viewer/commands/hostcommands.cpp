// The commands that the host window answers: the animation window, the
// reader's global data store, the option pool and the question whether a
// document window exists. Each builds a text message for the host; the
// host may answer by rewriting it.
#include <array>
#include <optional>

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"

namespace {

using namespace commands;
namespace mn = messagenames;
namespace tw = targetwords;

std::string Argument(const ScriptCall& call) { return Trim(Cleaned(call.Args)); }

// The message as the host left it; nothing when no host listens.
std::optional<std::string> Send(ScriptCall& call, std::string msg) {
  if (!call.Window.SendToHost(msg)) return std::nullopt;
  return msg;
}

// A question: the host writes its answer over the message.
void Ask(ScriptCall& call, std::string msg) {
  if (std::optional<std::string> answer = Send(call, std::move(msg))) call.Result = Quoted(*answer);
}

// A word for the animation window, with a value or without.
std::string ToAnimation(std::string_view word) { return mn::Targeted(tw::Animate, word); }
std::string ToAnimation(std::string_view word, const std::string& value) {
  return ToAnimation(word).append(" ").append(value);
}

template <const std::string_view& Word>
void AnimateWithArgument(ScriptCall& call) {
  Send(call, ToAnimation(Word, Argument(call)));
}

// Arguments are not read.
template <const std::string_view& Word>
void AnimateAlone(ScriptCall& call) {
  Send(call, ToAnimation(Word));
}

// The target with the argument as the rest.
template <const std::string_view& Target>
void TargetWithArgument(ScriptCall& call) {
  Send(call, mn::Targeted(Target, Argument(call)));
}

// The animation window plays from the open book's package.
void PrepareAnimate(ScriptCall& call) {
  if (!call.Book.PackageName().empty()) Send(call, ToAnimation(tw::AnimateArchiveName, call.Book.PackageName()));
}

// The value is everything after the name's comma, commas included.
void SetOption(ScriptCall& call) {
  std::string text = Argument(call);
  std::size_t comma = text.find(',');
  std::string name = Trim(text.substr(0, comma));
  std::string value = comma == std::string::npos ? std::string() : Trim(text.substr(comma + 1));
  Send(call, mn::Targeted(tw::SetOption, name + tw::ValueBar + value));
}

void GetOption(ScriptCall& call) { Ask(call, mn::Targeted(tw::GetOption, Argument(call) + tw::ValueBar)); }

void ClearOption(ScriptCall& call) { Send(call, mn::Targeted(tw::ClearOption, "")); }

void CheckSdiExists(ScriptCall& call) { Ask(call, mn::Targeted(tw::PopupWindows, Argument(call) + tw::ValueBar)); }

// The global data and option commands are named as the target they send to.
constexpr std::array kHostCommands{
    CommandWord{"ANIMATEWIDTH", AnimateWithArgument<tw::AnimateWidth>},
    CommandWord{"ANIMATEHEIGHT", AnimateWithArgument<tw::AnimateHeight>},
    CommandWord{"ANIMATELEFT", AnimateWithArgument<tw::AnimateLeft>},
    CommandWord{"ANIMATETOP", AnimateWithArgument<tw::AnimateTop>},
    CommandWord{"PREPAREANIMATE", PrepareAnimate},
    CommandWord{"LOADANIMATE", AnimateWithArgument<tw::AnimateFileName>},
    CommandWord{"ANIMATESTART", AnimateAlone<tw::AnimateStart>},
    CommandWord{"ANIMATEPAUSE", AnimateAlone<tw::AnimateSuspend>},
    CommandWord{"ANIMATECONTINUE", AnimateAlone<tw::AnimateResume>},
    CommandWord{"ANIMATEHIDE", AnimateAlone<tw::AnimateHide>},
    CommandWord{tw::SaveStringToGlobalData, TargetWithArgument<tw::SaveStringToGlobalData>},
    CommandWord{tw::SaveStreamToGlobalData, TargetWithArgument<tw::SaveStreamToGlobalData>},
    CommandWord{tw::SaveGlobalDataToFile, TargetWithArgument<tw::SaveGlobalDataToFile>},
    CommandWord{tw::SetOption, SetOption},
    CommandWord{tw::GetOption, GetOption},
    CommandWord{tw::ClearOption, ClearOption},
    CommandWord{"CHECKSDIEXISTS", CheckSdiExists},
};

}  // namespace

std::span<const CommandWord> HostCommands() { return kHostCommands; }
