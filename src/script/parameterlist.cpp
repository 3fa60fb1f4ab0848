#include "script/parameterlist.h"

#include "base/sysutils.h"
#include "script/values/scripttext.h"

ParameterList ReadParameters(std::string text) {
  ParameterList list;
  while (!text.empty()) {
    RoutineParameter parameter;
    parameter.mode = CutOutsideQuotes(text, ';');
    parameter.name = Trim(CutOutsideQuotes(text, ';'));
    parameter.byValue = parameter.mode == "L";
    list.push_back(std::move(parameter));
  }
  return list;
}
