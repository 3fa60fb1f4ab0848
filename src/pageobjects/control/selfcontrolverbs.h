#pragma once
// The verbs of TSelfControlItem's scripts: small types and functions of
// that one concern, with no main class. A call of a name the script does
// not define reaches TSelfControlItem::CallVerb, which finds the word in the
// tables of the verb families (one file each), then among the page's words
// that the control serves through the page's handlers (controlroles.h),
// then in the table of the verbs it shares with the other script hosts
// (viewer/scripting/hostverbs.h), and runs its handler.
//
// A handler reads the argument text as the script program built it (each
// value followed by ",", texts in double quotes) and may write the call's
// result. Most verbs delete every double quote and cut the rest at ",";
// numbers that do not convert end the script statement (EConvertError).
// Drawing verbs draw on the control's picture and do nothing before it
// exists; verbs that need a registry, a text box or a nested document that
// does not exist yet do nothing, except those that create it.
#include <span>
#include <string>
#include <string_view>

#include "base/wordtable.h"

class TSelfControlItem;

struct VerbCall {
  TSelfControlItem& Control;
  std::string Args;
  std::string Result;
};

using VerbHandler = void (*)(VerbCall& Call);

// Matched with the name upper-cased.
using VerbWord = WordEntry<VerbHandler>;

// The handler of a verb, the name as it arrives or upper-cased; nullptr
// for other names.
VerbHandler FindVerb(const std::string& Word);
// Whether a control answers a call of that name with a verb of its own or
// a shared one (its unit's routines aside): a call of any other name,
// methods of other objects among them, does nothing.
bool IsControlVerbName(const std::string& Name);

// The verb families.
std::span<const VerbWord> DrawingVerbs();
std::span<const VerbWord> RegistryVerbs();
std::span<const VerbWord> BitmapVerbs();
std::span<const VerbWord> BoxAndDocumentVerbs();
