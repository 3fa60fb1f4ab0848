// TDOCViewer: the answer to calls that a page script does not define
// itself (see commands/scriptcall.h), and the ticks of script timers.
#include "base/gbk.h"
#include "base/messagenames.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

std::string TDOCViewer::ScriptExternalCall(const std::string& Name, const std::string& Args) {
  return DispatchScriptCall(*this, Name, Args);
}

void TDOCViewer::HandleTimerCommand(std::string& Msg) {
  using messagenames::RunLink;
  if (gbk::upper(Msg).starts_with(RunLink)) PostRequest(messagenames::RunScript(Msg.substr(RunLink.size())));
}
