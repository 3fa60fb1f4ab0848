#include "scriptcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "scriptfile.h"
#include "support/ogg_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"
#include "viewer/media/booksounds.h"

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

// A sound that a click routine plays by a name written in the call, as a
// statement or inside an expression, is read and opened as the page view
// plays it; one that would not play is named with its line. A name that
// only a run knows is not judged.
TEST(ScriptCheck, NamesASoundPlayedByNameThatWouldNotPlay) {
  const std::string tone = EncodeOggTone(8000, 8000, 1);
  TMemoryStream swapped(tone);
  SwapOggBlocks(swapped);
  struct Case {
    std::string call;
    int version;       // of the book's package
    const char* says;  // nothing when the sound plays
  } cases[] = {
      {"PLAYSOUND(\"tone.ogg\")", 3, ""},
      {"PLAYSOUND(\"swapped.ogg\")", 9, ""},
      {"PLAYSOUND(\"quiet.wav\")", 3, ""},
      {"PLAYSOUND(s)", 3, ""},
      {"PLAYSOUND(\"gone.ogg\")", 3, "Click: PLAYSOUND plays \"GONE.OGG\", which the book does not hold"},
      {"PLAYSOUNDTHENRUN(\"gone.wav\", \"Next\")", 3, "Click: PLAYSOUNDTHENRUN plays \"GONE.WAV\", which"},
      {"PLAYSOUND(\"tone.ogg\")", 9, "Click: PLAYSOUND plays \"TONE.OGG\", which does not read as an Ogg"},
      {"PLAYSOUND(\"bad.wav\")", 3, "Click: PLAYSOUND plays \"BAD.WAV\", which does not read as a WAV"},
      {"PLAYSOUND(\"tone.mp3\")", 3, "Click: PLAYSOUND plays \"TONE.MP3\", whose name says no kind"},
      {"s := PLAYSOUND(\"tone.ogg\")", 3, ""},
      {"s := PLAYSOUND(s)", 3, ""},
      {"s := PLAYSOUND(\"gone\" + \".ogg\")", 3, ""},
      {"s := \"PLAYSOUND(gone.ogg)\"", 3, ""},
      {"s := box.PLAYSOUND(\"gone.ogg\")", 3, ""},
      {"s := PLAYSOUND(\"gone.ogg\")", 3, "Click: PLAYSOUND plays \"GONE.OGG\", which the book does not hold"},
      {"while PLAYSOUNDTHENRUN(\"bad.wav\", \"Next\") = s do begin s := s; end", 3,
       "Click: PLAYSOUNDTHENRUN plays \"BAD.WAV\", which does not read as a WAV"},
  };
  const std::vector<std::pair<std::string, std::string>> members = {
      {"tone.ogg", tone}, {"swapped.ogg", swapped.Bytes()}, {"quiet.wav", SilentWave(8000, 800)}, {"bad.wav", "RIFF"},
      {"tone.mp3", tone},
  };
  ScriptConsole console;
  console.ReadMember = [&](const std::string& name, std::string& bytes) {
    for (const auto& [member, held] : members)
      if (gbk::equalsNoCase(member, name)) {
        bytes = held;
        return true;
      }
    return false;
  };
  for (const Case& c : cases) {
    const std::string text = "procedure Click;\nvar s : string;\nbegin\n  " + c.call + ";\nend;\n";
    console.BookVersion = c.version;
    ScriptCheck check(ScriptKind::Script, text, ScriptFile::LineStarts(text), console);
    check.LoadScript(false);
    check.CheckBlocks();
    if (*c.says == '\0') {
      EXPECT_TRUE(check.Problems().empty()) << c.call << ": " << check.Problems().front().Text;
      continue;
    }
    ASSERT_EQ(check.Problems().size(), 1u) << c.call;
    EXPECT_EQ(check.Problems()[0].Line, 4) << c.call;
    EXPECT_TRUE(check.Problems()[0].Text.starts_with(c.says)) << check.Problems()[0].Text;
  }
  // A control's unit plays its sounds as the control does.
  const auto [unit, starts] = ScriptCheck::UnitText(
      "unit U;\ninterface\nimplementation\nprocedure Click;\nbegin\n  PLAYSOUND(\"gone.ogg\");\nend;\n");
  ScriptCheck control(ScriptKind::Unit, unit, starts, console);
  control.LoadUnit(10, 10, "", unit.size());
  control.CheckBlocks();
  ASSERT_EQ(control.Problems().size(), 1u);
  EXPECT_EQ(control.Problems()[0].Line, 6);
}

// The control runs its unit's init as soon as the unit is compiled; an
// init whose END is missing is told once, at its line, and the run of what
// the compiler made of the cut-off end adds nothing.
TEST(ScriptCheck, TellsAnInitWithoutEndOnceAtItsLine) {
  const auto [unit, starts] = ScriptCheck::UnitText(
      "unit U;\ninterface\nvar a : integer;\nimplementation\nprocedure init;\nbegin\n  a := 0;\n");
  ScriptCheck control(ScriptKind::Unit, unit, starts);
  control.LoadUnit(10, 10, "", unit.size());
  control.CheckBlocks();
  ASSERT_EQ(control.Problems().size(), 1u) << control.Problems().back().Text;
  EXPECT_EQ(control.Problems()[0].Line, 7);
  EXPECT_TRUE(control.Problems()[0].Text.starts_with("init: a BEGIN has no END")) << control.Problems()[0].Text;
}

}  // namespace
