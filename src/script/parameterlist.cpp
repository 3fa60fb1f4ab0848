/*
 * Reads a routine's mode and name pairs with a QuoteCutter on ';'.
 */
#include "script/parameterlist.h"

#include "base/sysutils.h"
#include "script/values/scripttext.h"

ParameterList ReadParameters(std::string_view text) {
  ParameterList list;
  for (QuoteCutter cut(text, ';'); !cut.Done();) {
    RoutineParameter parameter;
    parameter.mode = cut.Next();
    parameter.name = Trim(cut.Next());
    // Only mode "L" makes a value parameter; slot is left at -1.
    parameter.byValue = parameter.mode == "L";
    list.push_back(std::move(parameter));
  }
  return list;
}
