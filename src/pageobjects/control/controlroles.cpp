#include "pageobjects/control/controlroles.h"

#include "pageobjects/control/selfcontrolitem.h"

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
