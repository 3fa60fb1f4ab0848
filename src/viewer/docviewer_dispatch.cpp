// TDOCViewer: the answer to calls that a page script does not define
// itself (see commands/scriptcall.h), and the ticks of script timers.
#include "base/gbk.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

std::string TDOCViewer::ScriptExternalCall(const std::string& Name, const std::string& Args) {
  return DispatchScriptCall(*this, Name, Args);
}

void TDOCViewer::HandleTimerCommand(std::string& Msg) {
  constexpr std::string_view kRun = "RUN://";
  if (gbk::upper(Msg).starts_with(kRun)) PostRequest("RUNSCRIPT " + Msg.substr(kRun.size()));
}
