// TDOCViewer: the answer to calls that a page script does not define
// itself - the view's commands, then the routines of the page's registry.
#include "base/gbk.h"
#include "markup/parse/entities.h"
#include "viewer/docviewer.h"

namespace {

// The usual cleaning of a command's arguments: every double quote, then
// the comma after the last argument, go.
std::string cleaned(std::string args) {
  std::erase(args, '"');
  if (args.ends_with(',')) args.pop_back();
  return args;
}

}  // namespace

std::string TDOCViewer::ScriptExternalCall(const std::string& Name, const std::string& Args) {
  // A name with a point calls a method of a page object.
  if (gbk::find(Name, '.') != std::string::npos) return {};
  if (gbk::upper(Name) == "ECHO") {
    EchoText += DecodeCloseParen(DecodeOpenParen(DecodeAmpersand(DecodeQuotEntity(cleaned(Args)))));
    return {};
  }
  if (!ScriptProgram || !Routines.HasRoutine(Name)) return {};
  try {
    ScriptProgram->Compile();
    return ScriptProgram->CallRoutine(Name, Args);
  } catch (const std::exception&) {
    return "0";
  }
}
