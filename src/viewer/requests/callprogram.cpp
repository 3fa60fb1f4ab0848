#include "viewer/requests/callprogram.h"

#include <vector>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "script/values/scripttext.h"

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
// reader keeps them). False when names are left without a type. The text
// is cut from a view, so that a long one is read in time in proportion to
// its length.
bool readParameters(std::string_view params, std::vector<std::string>& names, std::string& declarations) {
  std::vector<std::string> group;
  for (params = TrimView(params); !params.empty(); params = TrimView(params)) {
    std::string token = CutTokenOfView(params);
    params = TrimView(params);
    if (token == "VAR") continue;
    if (std::string_view type = typeWord(token); !type.empty()) {
      std::string groupNames;
      for (auto name = group.rbegin(); name != group.rend(); ++name)
        groupNames += (groupNames.empty() ? "" : ",") + *name;
      declarations += " " + groupNames + " : " + std::string(type) + "; ";
      group.clear();
      continue;
    }
    if (params.starts_with(':') || params.starts_with(',')) {
      params.remove_prefix(1);
      names.push_back(token);
      group.push_back(std::move(token));
    } else if (params.starts_with(';')) {
      params.remove_prefix(1);
    }
  }
  return group.empty();
}

// Cuts the next parameter value off the argument text.
std::string nextArgument(std::string_view& args, TextArguments texts) {
  if (args.starts_with('%')) {
    std::size_t end = gbk::find(args, '%', 1);
    std::string value(args.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    args = end == std::string_view::npos ? std::string_view() : TrimLeftView(args.substr(end + 1));
    if (args.starts_with(',')) args.remove_prefix(1);
    if (texts == TextArguments::Escaped) value = EncodeQuotEntity(value);
    return "\"" + value + "\"";
  }
  if (gbk::find(args, ',') == std::string_view::npos) return std::string(args);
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
  const std::string list = argumentList(Call, CallName(Call));
  std::string_view args = list;
  while (!TrimView(args).empty()) {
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
  const std::string list = argumentList(Call, name);
  std::string_view args = list;
  std::string program = " VAR " + declarations + " begin ";
  for (const std::string& param : params) {
    const std::string assignment = " " + param + " := " + nextArgument(args, Texts) + ";";
    // A last argument serves every parameter left, so the program grows
    // with their product rather than with the call text.
    script::CheckTextLength(program.size() + assignment.size());
    program += assignment;
  }
  return program + " " + name + "(" + joined(params) + ");" + " " + "end;";
}

std::string RoutineNotFoundText(const std::string& Name) { return "Error--Function " + Name + " not found!"; }
