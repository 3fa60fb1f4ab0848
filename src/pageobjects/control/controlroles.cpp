#include "pageobjects/control/controlroles.h"

#include <stdexcept>

#include "pageobjects/control/selfcontrolitem.h"

namespace {

[[noreturn]] void Missing(const char* what) {
  throw std::logic_error(std::string("a self-drawn control has no ") + what);
}

}  // namespace

TStringListList* ControlRoles::StringLists() { return control_.StringLists.get(); }

TStringListList& ControlRoles::MadeStringLists() { return control_.StringListRegistry(); }

TTimerList* ControlRoles::Timers() { return control_.Timers.get(); }

void ControlRoles::AddTimer(std::unique_ptr<TSingleTimer> Timer) {
  TSelfControlItem& control = control_;
  Timer->OnCommand = [&control](std::string& command) { control.RunTimerCommand(command); };
  control.TimerRegistry().AddTimer(std::move(Timer));
}

std::string ControlRoles::OwnTextBoxText() { return control_.GetEditText(); }

int ControlRoles::FindIdRange(const std::string&, int& Height) {
  Height = 0;
  return 0;
}

ViewMedia& ControlRoles::Media() { Missing("media player"); }

TTreateMessage& ControlRoles::MadeGameServer() { Missing("game server"); }

TPostBody& ControlRoles::ScriptPost() { Missing("posts"); }

const std::string& ControlRoles::ShelfFileName() const {
  static const std::string kNone;
  return kNone;
}
