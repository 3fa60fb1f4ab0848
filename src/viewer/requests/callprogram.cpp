#include "viewer/requests/callprogram.h"

#include <vector>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

std::string_view typeWord(const std::string& token) {
  if (token == "INTEGER") return "integer";
  if (token == "REAL") return "real";
  if (token == "STRING") return "string";
  return {};
}

// Reads the upper-cased parameter text token by token: the names in order,
// and the VAR declarations (each group's names in reverse order, as the
// reader keeps them). False when names are left without a type.
bool readParameters(std::string params, std::vector<std::string>& names, std::string& declarations) {
  std::string group;
  for (params = Trim(params); !params.empty(); params = Trim(params)) {
    std::string token = CutToken(params);
    params = Trim(params);
    if (token == "VAR") continue;
    if (std::string_view type = typeWord(token); !type.empty()) {
      declarations += " " + group + " : " + std::string(type) + "; ";
      group.clear();
      continue;
    }
    if (params.starts_with(':') || params.starts_with(',')) {
      params.erase(0, 1);
      names.push_back(token);
      group = group.empty() ? token : token + "," + group;
    } else if (params.starts_with(';')) {
      params.erase(0, 1);
    }
  }
  return group.empty();
}

// Cuts the next parameter value off the argument text.
std::string nextArgument(std::string& args, TextArguments texts) {
  if (args.starts_with('%')) {
    std::size_t end = gbk::find(args, '%', 1);
    std::string value = args.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    args = end == std::string::npos ? std::string() : TrimLeft(std::string_view(args).substr(end + 1));
    if (args.starts_with(',')) args.erase(0, 1);
    if (texts == TextArguments::Escaped) value = EncodeQuotEntity(value);
    return "\"" + value + "\"";
  }
  if (gbk::find(args, ',') == std::string::npos) return args;
  return CutItem(args, ',');
}

// The argument list of a call text, up to its first ")".
std::string argumentList(const std::string& Call, const std::string& Name) {
  std::string args = Trim(std::string_view(Call).substr(Name.size() + 1));
  return args.substr(0, gbk::find(args, ')'));
}

}  // namespace

std::string CallName(const std::string& Call) { return Call.substr(0, gbk::find(Call, '(')); }

bool HasArgumentList(const std::string& Call) { return gbk::find(Call, '(') != std::string::npos; }

std::vector<std::string> CallArguments(const std::string& Call) {
  std::vector<std::string> arguments;
  if (!HasArgumentList(Call)) return arguments;
  std::string args = argumentList(Call, CallName(Call));
  while (!Trim(args).empty()) {
    // A last item without a comma is taken again for every parameter left.
    const bool last = !args.starts_with('%') && gbk::find(args, ',') == std::string::npos;
    arguments.push_back(nextArgument(args, TextArguments::Raw));
    if (last) break;
  }
  return arguments;
}

std::string PlainCallProgram(const std::string& Name) { return "begin " + Name + "; end; "; }

std::optional<std::string> BuildCallProgram(const std::string& Call, const std::string& DeclaredParams,
                                            TextArguments Texts) {
  std::string name = CallName(Call);
  std::vector<std::string> params;
  std::string declarations;
  if (!readParameters(gbk::upper(DeclaredParams), params, declarations)) return std::nullopt;
  if (params.empty()) return PlainCallProgram(name);
  std::string args = argumentList(Call, name);
  std::string program = " VAR " + declarations + " begin ";
  for (const std::string& param : params) program += " " + param + " := " + nextArgument(args, Texts) + ";";
  return program + " " + name + "(" + joined(params) + ");" + " " + "end;";
}

std::string RoutineNotFoundText(const std::string& Name) { return "Error--Function " + Name + " not found!"; }
