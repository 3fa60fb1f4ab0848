// TDOCViewer: the calls that a page script does not define itself go to the
// command tables (scriptcall.h). The binding lives with the commands, so
// the view's own files never reach into them; the commands see the view
// only through their roles (commandroles.h).
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

std::string TDOCViewer::ScriptExternalCall(const std::string& Name, const std::string& Args) {
  return DispatchScriptCall(*this, Name, Args);
}
