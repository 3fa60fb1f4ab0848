// TDOCViewer: the form texts of pages, which set up the page's form set.
#include "base/gbk.h"
#include "base/sysutils.h"
#include "viewer/docviewer.h"

namespace {

// The text before the first `c` (all of it without one) and the rest after
// it, both trimmed.
std::string cutAt(std::string& text, char c) {
  std::size_t at = gbk::find(text, c);
  std::string head = Trim(std::string_view(text).substr(0, at));
  text = at == std::string::npos ? std::string() : Trim(std::string_view(text).substr(at + 1));
  return head;
}

}  // namespace

void TDOCViewer::ParseFormLink(std::string& Msg, const std::string& Text) {
  std::size_t blank = gbk::find(Text, ' ');
  std::string rest = blank == std::string::npos ? std::string() : Trim(std::string_view(Text).substr(blank + 1));
  std::string name = cutAt(rest, '$');
  std::string method = cutAt(rest, '$');
  Forms.Method = method;
  if (gbk::upper(method) != "SAVE") {
    std::size_t slash = gbk::find(rest, '/');
    Forms.Host = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    Forms.UserName.clear();
    Forms.Password.clear();
    Forms.Action = slash == std::string::npos ? rest : rest.substr(slash);
  } else {
    Forms.Host = rest;
    std::string action = rest;
    cutAt(action, '/');
    cutAt(action, '/');
    Forms.Action = action;
  }
  if (name.empty()) name = "FORM" + IntToStr(FieldCounter++);
  Forms.FormName = name;
  Msg = name;
}
