/*
 * Checks TUnitContent, which reads a unit's text from a stream or a file into its name, its uses
 * list and three TPrgElmts lists of variables, procedures and functions. Each element holds a
 * name, a kind, a parameter text and, for a routine implemented after IMPLEMENTATION, a body that
 * starts at its upper-cased keyword and ends with a space. When headers would make the lists far
 * larger than the unit, reading stops with an error box, or with an exception when loading from a
 * file, and keeps what it read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/streams.h"
#include "platform/fakes/fakedialogs.h"
#include "script/unitcontent.h"
#include "support/temp_folder.h"

namespace {

// Lines end in CRLF and the unit ends with blank lines; paint is declared in the interface and
// implemented below, size is only declared, and extra is only implemented.
const char* kUnit =
    "unit Buttons;\r\n"
    "uses Base, Draw;\r\n"
    "interface\r\n"
    "var\r\n"
    "  count, total : integer;\r\n"
    "  blist : array[1000] of String;\r\n"
    "  grid : array[3,4] of Integer;\r\n"
    "  c : char;\r\n"
    "procedure paint;\r\n"
    "function size(n : integer) : integer;\r\n"
    "implementation\r\n"
    "procedure paint;\r\n"
    "begin\r\n"
    "  if x then begin y:=1; end;\r\n"
    "  repeat z:=1; until z=1;\r\n"
    "end;\r\n"
    "procedure extra; begin end;\r\n"
    "end.\r\n"
    "\r\n\r\n";

TEST(TUnitContent, ReadsNamesDeclarationsAndBodies) {
  TUnitContent unit;
  TMemoryStream stream(kUnit);
  unit.LoadFromStream(stream);
  EXPECT_EQ(unit.UnitName(), "Buttons");
  ASSERT_EQ(unit.Uses().Count(), 2);
  EXPECT_EQ(unit.Uses()[1], "Draw");
  const TPrgElmts& vars = unit.Variables();
  // Kinds follow the declared type (char 1, integer 2, integer array 4, string array 6), and an
  // array's name carries its sizes, as in grid[3,4].
  ASSERT_EQ(vars.GetCount(), 5);
  EXPECT_EQ(vars.GetElement(0).name, "count");
  EXPECT_EQ(vars.GetElement(1).kind, 2);
  EXPECT_EQ(vars.GetElement(2).name, "blist[1000]");
  EXPECT_EQ(vars.GetElement(2).kind, 6);
  EXPECT_EQ(vars.GetElement(3).name, "grid[3,4]");
  EXPECT_EQ(vars.GetElement(3).kind, 4);
  EXPECT_EQ(vars.FindElement("c").kind, 1);
  const TPrgElmts& procedures = unit.Procedures();
  ASSERT_EQ(procedures.GetCount(), 2);
  TPrgElmt paint = procedures.GetElement(0);
  EXPECT_EQ(paint.name, "paint");
  EXPECT_EQ(paint.kind, 1);
  // Each line break becomes one space, so "begin" plus the next line's two leading blanks gives
  // "begin   if"; the body stops after the routine's own end;.
  EXPECT_EQ(paint.body, "PROCEDURE paint; begin   if x then begin y:=1; end;   repeat z:=1; until z=1; end; ");
  EXPECT_EQ(procedures.GetElement(1).name, "extra");
  TPrgElmt size = unit.Functions().FindElement("size");
  EXPECT_EQ(size.params, "n : integer");
  EXPECT_EQ(size.body, "");  // a header before IMPLEMENTATION has no body
  // An index past the end of the list gives an empty element instead of failing.
  EXPECT_EQ(procedures.GetElement(5).name, "");
}

TEST(TUnitContent, IgnoresTrailingBlankLines) {
  TUnitContent a, b;
  std::string text = kUnit;
  TMemoryStream withBlanks(text);
  // The cut text ends right after end., with no line break at all.
  TMemoryStream without(text.substr(0, text.find("end.") + 4));
  a.LoadFromStream(withBlanks);
  b.LoadFromStream(without);
  EXPECT_EQ(a.Procedures().GetElement(0).body, b.Procedures().GetElement(0).body);
  EXPECT_EQ(a.Variables().GetCount(), b.Variables().GetCount());
}

TEST(TUnitContent, LoadsFromAFileWhenItExists) {
  TempInstall install;
  install.write("data/u.pas", "unit U; var a: boolean; implementation function f: integer; begin end; end.");
  TUnitContent unit;
  // A missing file leaves the unit empty and raises no error.
  unit.LoadFromFile("data\\missing.pas");
  EXPECT_EQ(unit.UnitName(), "");
  // The name differs from the written file in case and uses backslashes, yet it still finds
  // data/u.pas.
  unit.LoadFromFile("DATA\\U.PAS");
  EXPECT_EQ(unit.UnitName(), "U");
  // a: boolean gives kind 0.
  EXPECT_EQ(unit.Variables().GetElement(0).kind, 0);
  // Even on one line the body ends with a space after its end;.
  EXPECT_EQ(unit.Functions().GetElement(0).body, "FUNCTION f: integer; begin end; ");
}

TEST(TUnitContent, ReadsEachHeaderUpToItsSemicolon) {
  // A bracket or a colon past a header's semicolon belongs to what follows;
  // a last header without one runs to the end of the unit.
  TUnitContent unit;
  TMemoryStream stream(
      "unit H; procedure a; function b(x: integer; y: string): integer; function c; var z: array[2] of integer; "
      "function d: integer; procedure e");
  unit.LoadFromStream(stream);
  const TPrgElmts& procedures = unit.Procedures();
  ASSERT_EQ(procedures.GetCount(), 2);
  EXPECT_EQ(procedures.GetElement(0).name, "a");
  EXPECT_EQ(procedures.GetElement(1).name, "e");
  const TPrgElmts& functions = unit.Functions();
  ASSERT_EQ(functions.GetCount(), 3);
  EXPECT_EQ(functions.GetElement(0).name, "b");
  // The semicolon inside the brackets stays in the parameter text; only the one after the bracket
  // and the return type ends the header.
  EXPECT_EQ(functions.GetElement(0).params, "x: integer; y: string");
  EXPECT_EQ(functions.GetElement(1).name, "c");
  EXPECT_EQ(functions.GetElement(1).params, "");
  EXPECT_EQ(functions.GetElement(2).name, "d");
  EXPECT_EQ(unit.Variables().GetElement(0).name, "z[2]");
}

// The bytes a unit's element lists hold.
std::int64_t BytesHeld(const TUnitContent& unit) {
  // Only the name, parameter and body texts are counted, since these are the parts copied out of
  // the unit's text.
  std::int64_t bytes = 0;
  for (const TPrgElmts* list : {&unit.Variables(), &unit.Procedures(), &unit.Functions()})
    for (int i = 0; i < list->GetCount(); ++i) {
      TPrgElmt e = list->GetElement(i);
      bytes += static_cast<std::int64_t>(e.name.size() + e.params.size() + e.body.size());
    }
  return bytes;
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(TUnitContent, HeadersThatReachOverTheUnitStopTheReading) {
  // Each header's name or parameter text runs to the end of the unit, or a
  // size follows each of many names: the lists would hold the unit's length
  // many times over. The reading stops with the unit's error and keeps what
  // it read, in proportion to the unit.
  const std::string hostile[] = {
      Repeat("procedure ", 3000),
      Repeat("function f ", 3000) + ";",
      Repeat("procedure a( ", 3000) + ")",
      "var " + Repeat("a,", 3000) + "b: array[" + std::string(3000, '1') + "] of integer;",
      Repeat("var ", 3000) + "x: integer;",
  };
  // Each text must show exactly one box with the unit's error text, and the lists may hold at most
  // kUnitCopiedBytesPerByte bytes for each input byte; for the first text, 30,000 bytes long, that
  // is kUnitCopiedBytesPerByte times 30,000.
  for (const std::string& text : hostile) {
    RecordingDialogs dialogs;
    ScopedService<DialogService> dialogGuard(dialogs);
    TUnitContent unit;
    TMemoryStream stream(text);
    unit.LoadFromStream(stream);
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"anaylsis script error!"}) << text.substr(0, 30);
    EXPECT_LE(BytesHeld(unit), limits::kUnitCopiedBytesPerByte * static_cast<std::int64_t>(text.size()))
        << text.substr(0, 30);
  }
  // From a file the error reaches the caller, and what was read stays.
  TempInstall install;
  // A readable header comes before the failing part, so the test can see that ok survives the
  // exception.
  install.write("data/h.pas", "procedure ok; " + hostile[0]);
  TUnitContent unit;
  EXPECT_THROW(unit.LoadFromFile("data\\h.pas"), std::exception);
  EXPECT_EQ(unit.Procedures().GetElement(0).name, "ok");
}

TEST(TUnitContent, ManyRoutinesReadAsBefore) {
  // Thousands of headers, then their implementations in another order: each
  // implementation replaces its header and stands after the routines read
  // before it.
  constexpr int kRoutines = 3000;
  // The interface lists first, then p0 to p2999, then f; the implementation then gives p2999 down
  // to p0.
  std::string text = "unit Many; interface procedure first; ";
  for (int i = 0; i < kRoutines; ++i) text += "procedure p" + std::to_string(i) + "(n: integer); ";
  text += "function f: integer; implementation ";
  for (int i = kRoutines - 1; i >= 0; --i) text += "procedure p" + std::to_string(i) + "(n: integer); begin end; ";
  text += "function f: integer; begin begin result := 1; end; end; end.";
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard(dialogs);
  TUnitContent unit;
  TMemoryStream stream(text);
  unit.LoadFromStream(stream);
  EXPECT_TRUE(dialogs.boxTexts().empty());
  const TPrgElmts& procedures = unit.Procedures();
  // There are 3001 procedures: first, never implemented and so with an empty body, then the
  // implemented ones in implementation order, putting p2999 at 1 and p0 at 3000.
  ASSERT_EQ(procedures.GetCount(), kRoutines + 1);
  EXPECT_EQ(procedures.GetElement(0).name, "first");
  EXPECT_EQ(procedures.GetElement(0).body, "");
  EXPECT_EQ(procedures.GetElement(1).name, "p" + std::to_string(kRoutines - 1));
  EXPECT_EQ(procedures.GetElement(kRoutines).name, "p0");
  EXPECT_EQ(procedures.GetElement(kRoutines).params, "n: integer");
  EXPECT_EQ(procedures.GetElement(kRoutines).body, "PROCEDURE p0(n: integer); begin end; ");
  ASSERT_EQ(unit.Functions().GetCount(), 1);
  // The body runs through the nested begin and its matching end; and leaves out the unit's closing
  // end..
  EXPECT_EQ(unit.Functions().GetElement(0).body, "FUNCTION f: integer; begin begin result := 1; end; end; ");
}

TEST(TPrgElmts, ReplacesAndFindsElements) {
  TPrgElmts list;
  list.AddElement("a", 1, "", "one");
  list.AddElement("b", 1, "", "two");
  list.AddElement("a", 1, "", "three");
  // Three adds keep three entries, two of them named a; DeleteElement removes only the first, so b
  // and the a holding three remain.
  list.DeleteElement("a");
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.FindElement("a").body, "three");
  // FindElement matches case exactly, and a negative index gives an empty element.
  EXPECT_EQ(list.FindElement("A").body, "");
  EXPECT_EQ(list.GetElement(-1).name, "");
  list.ClearElements();
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
