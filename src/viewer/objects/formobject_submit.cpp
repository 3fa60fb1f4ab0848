// TFormObject: the form link, and submitting the form set as a query link,
// a book link or a multipart POST request.
#include <algorithm>
#include <filesystem>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "package/packagenames.h"
#include "viewer/objects/formobject.h"
#include "viewer/requests/postbody.h"

namespace {

// Bytes that would end a query value or add a parameter are escaped; GBK
// characters stay as they are, since none of these bytes can be the second
// half of one.
std::string queryEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    bool escape = byte < 0x21 || byte == 0x7F || c == '%' || c == '&' || c == '=' || c == '#' || c == '+' || c == '?';
    if (!escape) {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

std::string queryPiece(std::string_view name, std::string_view value) {
  return "&" + queryEscaped(name) + "=" + queryEscaped(value);
}

}  // namespace

std::string TFormObject::ReadLink(const std::string& Text) {
  std::string rest = TextAfter(Text, ' ');
  std::string name = rest.starts_with('$') ? std::string() : TextBefore(rest, '$');
  rest = TextAfter(rest, '$');
  Method = Trim(TextBefore(rest, '$'));
  rest = TextAfter(rest, '$');
  if (gbk::upper(Method) != "SAVE") {
    std::size_t slash = gbk::find(rest, '/');
    Host = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    Action = slash == std::string::npos ? rest : rest.substr(slash);
    UserName.clear();
    Password.clear();
  } else {
    // A local save keeps its template text whole as its host.
    Host = rest;
    std::string tail = rest.substr(std::min(rest.size(), gbk::find(rest, '/') + 1));
    Action = tail.substr(std::min(tail.size(), gbk::find(tail, '/') + 1));
  }
  return name;
}

bool TFormObject::SavesLocally() const {
  const std::string method = gbk::upper(Method);
  return method != "SEARCH" && method != "GET" && method != "BOOK" && method != "POST";
}

void TFormObject::SubmitClick() {
  auto hold = Hold();
  if (SavesLocally()) return SaveLocally(Action);
  std::string method = gbk::upper(Method);
  if (method == "SEARCH") SubmitQuery(false, "http://");
  else if (method == "GET") SubmitQuery(true, "http://");
  else if (method == "BOOK") SubmitQuery(true, "Book://");
  else SubmitPost();
}

void TFormObject::SubmitQuery(bool withSelects, std::string_view scheme) {
  if (Inputs.empty()) return;
  std::string query;
  for (const auto& field : Inputs)
    if (std::string text = field->Control->Text(); !text.empty()) query += queryPiece(field->Name, text);
  for (const auto& field : Hiddens)
    if (!field->Value.empty()) query += queryPiece(field->Name, field->Value);
  if (withSelects)
    for (const auto& field : Selects) query += queryPiece(field->Name, field->ChosenValue());
  // The link is handed on, not kept: it may carry a password.
  std::string target = "***" + std::string(scheme) + Host + Action + "?" + query;
  Raise(OnSubmit, target, nullptr);
}

void TFormObject::SubmitPost() {
  if (!PostTargetIsClean(Host) || !PostTargetIsClean(Action)) return;
  std::string body = PostTextPart("username", UserName) + PostTextPart("password", Password);
  for (const auto& field : Inputs) body += PostTextPart(field->Name, field->Control->Text());
  for (const auto& field : Hiddens) body += PostTextPart(field->Name, field->Value);
  for (const auto& field : Selects) body += PostTextPart(field->Name, field->ChosenValue());
  for (const auto& field : TextAreas) body += PostTextPart(field->Name, field->Control->Text());
  for (const auto& field : FileSelects) {
    std::string path = field->Edit->Text();
    std::error_code error;
    std::filesystem::path file = paths::HostPath(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, error)) continue;
    std::string bytes;
    try {
      bytes = ReadFileBytes(file);
    } catch (const EStreamError&) {
      continue;  // a file that cannot be read is left out like a missing one
    }
    body += PostFilePartHead(field->Name, PlainFileName(path).value_or(""));
    body += bytes;
  }
  for (const auto& field : BoardInputs) {
    TMemoryStream record;
    field->Board->WriteRecordToStream(record);
    body += PostFilePartHead(field->Name, RandomRecordName() + ".WVN");
    body += record.Bytes();
  }
  body += PostClosing();

  TMemoryStream request(PostHeader(Host, Action, static_cast<std::int64_t>(body.size()), true) + body);
  request.SetPosition(0);
  Raise(OnSubmit, Host + Action, &request);
}
