#include "scriptcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/paths.h"
#include "scriptfile.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// What a script does to the machine stays in the check: its files go into a
// scratch install folder that is gone afterwards, its boxes and the verbs
// of the host go to the tool, the network is away.
TEST(ScriptCheck, RunsScriptsInASandbox) {
  TempFolder install;
  paths::ScopedExeDir installed(install.path());
  const std::string text =
      "var M: array[2,2] of string; s : string; n : integer; begin M[1,1] := \"q\"; "
      "extrasavetofile(M, \"m.txt\"); syssavestrings(M, \"s.dat\"); savetofile(M, \"data\\m2.txt\"); "
      "n := fileexists(\"m.txt\"); showmessage(n); n := checkonline(\"example.com\"); showmessage(n); "
      "PLAYSOUND(\"stones.ogg\"); end.";
  // The scratch folder goes into a temporary folder of the test's own.
  TempFolder temporary;
  ScopedEnv tmpdir("TMPDIR", temporary.path().string());
  std::vector<std::string> messages, verbs;
  ScriptConsole console;
  console.Message = [&](const std::string& message) { messages.push_back(message); };
  console.Verb = [&](const std::string& name, const std::string&) {
    verbs.push_back(name);
    return std::string();
  };
  {
    ScriptCheck check(ScriptKind::Script, text, ScriptFile::LineStarts(text), console);
    check.LoadScript(true);
    check.CheckBlocks();
    EXPECT_FALSE(check.HasErrors()) << check.Problems().front().Text;
  }
  // The file was there for the script, and is nowhere now.
  EXPECT_EQ(messages, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(verbs, (std::vector<std::string>{"PLAYSOUND"}));
  EXPECT_TRUE(fs::is_empty(install.path()));
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
