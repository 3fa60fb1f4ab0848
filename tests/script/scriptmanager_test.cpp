/*
 * Checks TScriptManager, which keeps routines by the name read from their header. AddRoutine
 * upper-cases the name and the parameter text between the brackets, stores the whole text as
 * given, and returns null for a text it cannot read or a name it already holds. Lookups by name
 * ignore case and surrounding blanks.
 */
#include <gtest/gtest.h>

#include "script/scriptmanager.h"

namespace {

TEST(TScriptManager, RegistersEachRoutineNameOnce) {
  TScriptManager manager;
  std::string click = "procedure Click(index : integer); var i: integer; begin i := index; end;";
  TScriptItem* item = manager.AddRoutine(click);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "CLICK");
  EXPECT_EQ(item->Parameters(), "INDEX : INTEGER");
  EXPECT_EQ(item->Text(), click);
  // A second add of the same routine is refused with null, and the count below stays 1.
  EXPECT_EQ(manager.AddRoutine(click), nullptr);
  EXPECT_TRUE(manager.HasRoutine("  click "));
  EXPECT_EQ(manager.GetRoutineText("CLICK"), click);
  EXPECT_EQ(manager.GetRoutineParams("click"), "INDEX : INTEGER");
  EXPECT_EQ(manager.Count(), 1);
  manager.Clear();
  EXPECT_FALSE(manager.HasRoutine("click"));
}

TEST(TScriptManager, ReadsHeaders) {
  struct Case {
    const char* text;
    const char* name;
    const char* params;
  } cases[] = {
      {"function f : integer; begin result := 1; end;", "F", ""},
      {"function Sum( a, b : integer ) : integer; begin end;", "SUM", " A, B : INTEGER "},
      {"procedure paint; begin end;", "PAINT", ""},
      {"procedure p; begin x := \"FUNCTION \"; end;", "", ""},  // read from the word FUNCTION
      {"procedure p;\nbegin end;", "", ""},                     // BEGIN between line breaks is not seen
      {"begin x := 1; end;", "", ""},
  };
  for (const Case& c : cases) {
    TScriptManager manager;
    TScriptItem* item = manager.AddRoutine(c.text);
    // An empty expected name marks the texts that must give no item.
    if (*c.name == '\0') {
      EXPECT_EQ(item, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(item, nullptr) << c.text;
    EXPECT_EQ(item->Name(), c.name);
    EXPECT_EQ(item->Parameters(), c.params);
  }
  // An empty manager answers lookups with false and an empty text.
  TScriptManager empty;
  EXPECT_FALSE(empty.HasRoutine("x"));
  EXPECT_EQ(empty.GetRoutineText("x"), "");
}

}  // namespace
