// How a page host finds what a queued request means: a whole word matches
// the whole request in any case, any other word the request's beginning as
// written, the first entry of the table wins, and a request no entry
// matches runs nothing.
#include "viewer/requests/requestwords.h"

#include <gtest/gtest.h>

#include <string>

#include "base/messagenames.h"

namespace {

// Notes the entry that ran and the argument it was given.
struct Host {
  std::string ran;
};

constexpr RequestWord<Host> kWords[] = {
    {messagenames::PaintRequest, [](Host& h, const std::string& a) { h.ran = "paint[" + a + "]"; }},
    {messagenames::RunScriptRequest, [](Host& h, const std::string& a) { h.ran = "script[" + a + "]"; }},
    {"RUN", [](Host& h, const std::string& a) { h.ran = "run[" + a + "]"; }},
};

TEST(RequestWordsTest, TheFirstMatchingEntryRunsWithTheTextAfterItsWord) {
  struct Case {
    std::string request;
    std::string ran;  // empty: no entry matched
  };
  const Case cases[] = {
      {"PAINT", "paint[]"},
      {"paint", "paint[]"},
      {"PaInT", "paint[]"},
      {"PAINT ", ""},  // a whole word is the whole request
      {"PAINTER", ""},
      {"RUNSCRIPT go(1, 2)", "script[go(1, 2)]"},
      {"RUNSCRIPT ", "script[]"},
      {"runscript go", ""},  // a word with a blank matches as written
      {"RUNSCRIPTgo", ""},
      {"run", "run[]"},
      {"", ""},
      {"BOGUS", ""},
  };
  for (const Case& c : cases) {
    Host host;
    EXPECT_EQ(RunRequestWord(host, kWords, c.request), !c.ran.empty()) << c.request;
    EXPECT_EQ(host.ran, c.ran) << c.request;
  }
}

}  // namespace
