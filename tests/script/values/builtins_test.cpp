/*
 * Checks the built-in functions a script can call, once for each ScriptEngine, by evaluating
 * expressions through EvalFixture and comparing the printed result, in which strings keep their
 * quotes. The fixture declares a few variables before each test. File tests add a temporary
 * install with data and system folders, and the dialog, connectivity, settings and work accounting
 * are swapped in or set for each test's scope. Names that no built-in knows go to the host's
 * answers, and a number that cannot be read as one raises EConvertError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "platform/connectivity.h"
#include "platform/fakes/fakedialogs.h"
#include "script/eval_fixture.h"
#include "script/values/builtins.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each instance evaluates with the engine given by the test parameter, so every TEST_P runs the
// same checks on both engines.
class BuiltInsTest : public ::testing::TestWithParam<ScriptEngine>, public EvalFixture {
protected:
  BuiltInsTest() : EvalFixture(GetParam()) {}

  // s, n and the string array L feed the cases below; L[0] keeps two blanks on each side for the
  // trim and length cases.
  void SetUp() override {
    Declare("s", kindString, "\"abc\"");
    Declare("cn", kindString, "\"\xD6\xD0\xCE\xC4\"");
    Declare("n", kindInteger, "5");
    Declare("L[2]", kindStringArray);
    vars.SetValue("L[0]", "\"  Mixed Case  \"");
  }
};

struct Case {
  const char* expression;
  const char* value;
};

TEST_P(BuiltInsTest, ComputesEachFunction) {
  // inttotime splits seconds into h:mm:ss, so 3725 = 3600 + 2·60 + 5 gives 1:02:05. chr keeps the
  // low byte, so 321 − 256 = 65 gives A. round sends halves to the even neighbour, 2.5 to 2 and
  // 3.5 to 4. rgbtocolor puts blue in the high byte with no leading zeros (1, 2, 3 gives #30201),
  // and 256 keeps only its low byte, 0. copy treats a start of 0 as 1 and returns empty past the
  // end.
  const Case cases[] = {
      {"sin(0)", "0"},
      {"cos(0)", "1"},
      {"tan(0)", "0"},
      {"abs(-2.5)", "2.5"},
      {"abs(0 - 3) + 1", "4"},
      {"isinteger(\" -12 \")", "1"},
      {"isinteger(\"1.5\")", "0"},
      {"isinteger(\"+\")", "0"},
      {"islongdate(\"20240131\")", "1"},
      {"islongdate(\"2024013\")", "0"},
      {"uppercase(s)", "\"ABC\""},
      {"lowercase(\"AbC\xD5\x66\")", "\"abc\xD5\x66\""},  // a trail byte is no letter
      {"uppercase(L[0])", "\"  MIXED CASE  \""},
      {"replaceblank(\"a b c\")", "\"a&nbb&nbc\""},
      {"backtoblank(\"a&nbb\")", "\"a b\""},
      {"inttostr(n)", "\"5\""},
      {"floattostr(2.50)", "\"2.50\""},
      {"inttotime(3725)", "\"1:02:05\""},
      {"inttotime(59)", "\"0:00:59\""},
      {"inttotime(36000)", "\"10:00:00\""},
      {"chr(65)", "\"A\""},
      {"chr(321)", "\"A\""},
      {"ord(\"A\")", "65"},
      {"ord(\"\")", "0"},
      {"ord(cn)", "214"},
      {"hextoint(\"#FF\")", "255"},
      {"hextoint(\"$10\")", "16"},
      {"hextoint(\"12\")", "12"},
      {"inttohex(255)", "\"#FF\""},
      {"inttohex(0 - 1)", "\"#FFFFFFFF\""},
      {"strtoint(\"12\") + 1", "13"},
      {"strtoint(\"3-1\")", "3-1"},  // one token: its "-" is no operator
      {"strtofloat(\"2.5\") * 2", "5"},
      {"round(2.5)", "2"},
      {"round(3.5)", "4"},
      {"round(0 - 2.5)", "-2"},
      {"round(1.49)", "1"},
      {"length(cn)", "4"},
      {"length(n)", ""},
      {"length(L[0])", "14"},
      {"pos(\"b\", s)", "2"},
      {"pos(\"z\", s)", "0"},
      {"copy(s, 2, 10)", "\"bc\""},
      {"copy(s, 0, 1)", "\"a\""},
      {"copy(s, 5, 1)", "\"\""},
      {"getheadstring(\"a;b;c\", \";\")", "\"a\""},
      {"deleteleading(\"a;b;c\", \";\")", "\"b;c\""},
      {"getheadstring(\"abc\", \";\")", "\"abc\""},
      {"deleteleading(\"abc\", \";\")", "\"\""},
      {"rgbtocolor(255, 0, 0)", "\"#FF\""},
      {"rgbtocolor(0, 0, 255)", "\"#FF0000\""},
      {"rgbtocolor(1, 2, 3)", "\"#30201\""},
      {"rgbtocolor(256, 0, 0)", "\"#0\""},
      {"trim(L[0])", "\"Mixed Case\""},
      {"trim(\" x \")", "\"x\""},
      {"trim(n)", "\"\""},
      {"pointinpolygon(\"5 5 0 0 10 0 10 10 0 10\")", "1"},
      {"pointinpolygon(\"15 5 0 0 10 0 10 10 0 10\")", "0"},
      {"pointinpolygon(\"5  5   0 0 10 0 10 10 0\")", "0"},
      {"pointinpolygon(\"5 5\")", "0"},
      {"pointinpolygon(\"3 3 0 0 10 0 0 10\")", "1"},
      {"getrandomstring(1)", "\"1;\""},
      {"getrandomstring(0)", "\"\""},
      {"random(0)", "0"},
      {"random(-3)", "0"},
      {"random(1)", "0"},
  };
  // pointinpolygon reads the point first and then vertex pairs, so an odd count of vertex numbers,
  // or none, gives 0. inttohex writes −1 as the 32-bit pattern #FFFFFFFF, and hextoint reads # or
  // $ as hex but a bare 12 as twelve.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
}

TEST_P(BuiltInsTest, FailsWhenANumberIsNoNumber) {
  const char* failing[] = {
      "sin(s)",
      "abs(\"x\")",
      "round(\"\")",
      "random(\"a\")",
      "chr(s)",
      "inttohex(1.5)",
      "inttotime(\"x\")",
      "getrandomstring(s)",
      "hextoint(\"#G\")",
      "copy(s, \"a\", 1)",
      "rgbtocolor(1, s, 1)",
      "messagebox(\"a\", \"b\", s)",
      "getrandomstring(1000000)",
      "pointinpolygon(\"a b c d\")",
  };
  // Each text puts a non-number where a number is needed, or asks getrandomstring for a million
  // numbers, and must throw instead of yielding a value.
  for (const char* e : failing) EXPECT_THROW(Eval(e), EConvertError) << e;
}

// A negative product or difference prints with a leading minus.
TEST_P(BuiltInsTest, WritesNegativeResultsWithTheNegativeMarker) {
  EXPECT_EQ(Eval("abs(2) * strtoint(\"-3\")"), "-6");
  EXPECT_EQ(Eval("strtoint(\"-3\") - 1"), "-4");
}

TEST_P(BuiltInsTest, LeavesOtherNamesToTheHost) {
  // POSITION is not a built-in, so the fixture's host answer comes back and exactly one host call
  // is recorded.
  hostAnswers["POSITION"] = "9";
  EXPECT_EQ(Eval("position(s)"), "9");
  EXPECT_EQ(hostCalls.size(), 1u);
  TExp operands;
  EXPECT_FALSE(CallBuiltIn("pos", "x", operands).has_value());  // names are matched upper-case
}

TEST_P(BuiltInsTest, DrawsRandomNumbersInRange) {
  // A fixed seed makes the 200 draws repeat; all fall in 0 to 2, and each of the three values
  // appears.
  BuiltInRandom() = TRandom(7);
  std::set<std::string> seen;
  for (int k = 0; k < 200; ++k) {
    std::string v = Eval("random(3)");
    ASSERT_TRUE(v == "0" || v == "1" || v == "2") << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  std::string perm = Eval("getrandomstring(5)");
  // Five numbers, each followed by ";", plus the two quotes make 12 characters.
  ASSERT_EQ(perm.size(), 12u);
  std::multiset<char> digits(perm.begin() + 1, perm.end() - 1);
  EXPECT_EQ(digits, (std::multiset<char>{'1', '2', '3', '4', '5', ';', ';', ';', ';', ';'}));
  // The order is the one that taking the number at a random place out of
  // the list of those left gives, draw by draw.
  BuiltInRandom() = TRandom(11);
  const std::string drawn = Eval("getrandomstring(300)");
  TRandom same(11);
  std::vector<int> left;
  for (int i = 1; i <= 300; ++i) left.push_back(i);
  std::string expected = "\"";
  while (!left.empty()) {
    // When one number is left it is taken without a draw, so the replay must skip that draw too to
    // stay in step with the seeded generator.
    const int place = left.size() == 1 ? 0 : same.Next(static_cast<int>(left.size()));
    expected += std::to_string(left[static_cast<std::size_t>(place)]) + ";";
    left.erase(left.begin() + place);
  }
  EXPECT_EQ(drawn, expected + "\"");
}

TEST_P(BuiltInsTest, GivesTheDateAndTimeInTheSetFormat) {
  // Without a setting the date prints with a four-digit year first; script.now_format switches it
  // to the given pattern, and Reset restores the default for later tests.
  EXPECT_TRUE(std::regex_match(Eval("now()"), std::regex("\"\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d\\d:\\d\\d\"")));
  settings::Set("script.now_format", "dd/MM/yy");
  EXPECT_TRUE(std::regex_match(Eval("now()"), std::regex("\"\\d\\d/\\d\\d/\\d\\d\"")));
  settings::Reset();
}

class FileBuiltInsTest : public BuiltInsTest {
protected:
  // Each file test gets a fresh temporary install with its own data and system folders.
  TempInstall install;
};

TEST_P(FileBuiltInsTest, WorksWithFilesAndFoldersBelowDataAndSystem) {
  install.write("data/a.txt", "x");
  install.write("system/Sys.dat", "y");
  // books/one allows nested lookups, and .hidden is a folder that the listing of data leaves out.
  fs::create_directories(install.path() / "data" / "books" / "one");
  fs::create_directories(install.path() / "data" / ".hidden");
  EXPECT_EQ(Eval("fileexists(\"a.txt\")"), "1");
  EXPECT_EQ(Eval("fileexists(\"A.TXT\")"), "1");  // names match without case
  EXPECT_EQ(Eval("fileexists(\"b.txt\")"), "0");
  EXPECT_EQ(Eval("fileexists(\"books\")"), "0");
  EXPECT_EQ(Eval("sysfileexists(\"sys.dat\")"), "1");
  EXPECT_EQ(Eval("direxists(\"books\")"), "1");
  EXPECT_EQ(Eval("direxists(\"books\\one\")"), "1");
  // An empty name means the data folder itself; getdirstring lists its subfolders, each followed
  // by |.
  EXPECT_EQ(Eval("direxists(\"\")"), "1");
  EXPECT_EQ(Eval("getdirstring(\"\")"), "\"books|\"");
  EXPECT_EQ(Eval("getdirstring(\"books\")"), "\"one|\"");
  EXPECT_EQ(Eval("createdir(\"new\")"), "1");
  EXPECT_TRUE(fs::is_directory(install.path() / "data" / "new"));
  EXPECT_EQ(Eval("createdir(\"new\")"), "0");
  EXPECT_EQ(Eval("createdir(\"x\\y\\z\")"), "0");  // one level only
  EXPECT_EQ(Eval("deletefile(\"a.txt\")"), "1");
  EXPECT_FALSE(fs::exists(install.path() / "data" / "a.txt"));
  EXPECT_EQ(Eval("deletefile(\"a.txt\")"), "0");
  EXPECT_EQ(Eval("deletefile(\"books\")"), "0");
  EXPECT_EQ(Eval("sysdeletefile(\"sys.dat\")"), "1");
  EXPECT_EQ(Eval("sysdeletefile(\"sys.dat\")"), "0");
}

// Looking a folder up is charged to the page's work, the data folder
// itself too, and listing it each entry read, whatever it is: a listing
// costs what reading the folder costs.
TEST_P(FileBuiltInsTest, LookUpsAndListingsAreChargedToThePagesWork) {
  // Ten files plus folder d make 11 entries in data, and listing it is charged for all 11 even
  // though only d is shown.
  for (int i = 0; i < 10; ++i) install.write("data/f" + std::to_string(i) + ".txt", "x");
  fs::create_directories(install.path() / "data" / "d");
  const struct {
    const char* expression;
    const char* value;
    std::int64_t entries;
  } cases[] = {
      {"direxists(\"\")", "1", 0},
      {"direxists(\"d\")", "1", 0},
      {"getdirstring(\"\")", "\"d|\"", 11},
      {"getdirstring(\"d\")", "\"\"", 0},
  };
  for (const auto& c : cases) {
    // A fresh account per case, made current by the scope, so each case's steps are measured on
    // their own.
    auto work =
        std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 0, 0, limits::ReaderShares::Fallback());
    limits::AccountScope open(work);
    EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
    EXPECT_GE(work->Steps.spent, limits::kFileLookupSteps + c.entries * limits::kFolderEntrySteps) << c.expression;
  }
}

TEST_P(FileBuiltInsTest, RefusesNamesOutsideTheirFolder) {
  install.write("outside.txt", "x");
  install.write("system/s.dat", "x");
  install.write("data/1.WVN", "record");
  fs::create_directories(install.path() / "data" / "d");
  const char* refused[] = {
      // The host would end these names at their zero byte.
      "createdir(\"2.WVN\" + chr(0))",
      "deletefile(\"1.WVN\" + chr(0))",
      "sysdeletefile(\"s.dat\" + chr(0) + \"x\")",
      "fileexists(\"..\\outside.txt\")",
      "fileexists(\"d\\..\\..\\outside.txt\")",
      "fileexists(\"\\etc\\passwd\")",
      "fileexists(\"/etc/passwd\")",
      "fileexists(\"c:outside.txt\")",
      "direxists(\"..\\data\")",
      "direxists(\"..\\x\")",
      "createdir(\"..\\made\")",
      "deletefile(\"..\\outside.txt\")",
      "sysdeletefile(\"..\\outside.txt\")",
      "deletefile(\"..\\system\\s.dat\")",
  };
  // Every name that ends early at a zero byte, climbs above its folder with .., or starts at a
  // root or a drive must give 0; the checks after it confirm that nothing outside was made or
  // removed.
  for (const char* e : refused) EXPECT_EQ(Eval(e), "0") << e;
  EXPECT_EQ(Eval("getdirstring(\"..\")"), "\"\"");
  EXPECT_TRUE(fs::exists(install.path() / "outside.txt"));
  EXPECT_TRUE(fs::exists(install.path() / "system" / "s.dat"));
  EXPECT_FALSE(fs::exists(install.path() / "made"));
  EXPECT_TRUE(fs::exists(install.path() / "data" / "1.WVN"));
  EXPECT_FALSE(fs::exists(install.path() / "data" / "2.WVN"));
}

TEST_P(FileBuiltInsTest, LeavesTheReadersOwnFilesInPlace) {
  // Each of these system files shows as present, but sysdeletefile refuses it and it stays on
  // disk.
  for (const char* own : {"open.zvk", "tryShell.shl", "sys01.dat", "EXT_PAC01.dat"}) {
    install.write(std::string("system/") + own, "x");
    EXPECT_EQ(Eval(std::string("sysfileexists(\"") + own + "\")"), "1") << own;
    EXPECT_EQ(Eval(std::string("sysdeletefile(\"") + own + "\")"), "0") << own;
    EXPECT_TRUE(fs::exists(install.path() / "system" / own)) << own;
  }
}

TEST_P(FileBuiltInsTest, LeavesTheRecordStoresFilesToTheStore) {
  install.write("data/indexFile.idx", "index");
  install.write("data/1.WVN", "record");
  install.write("data/games/2.wvn", "kept apart");
  // The names match in any case; each exists, but deletefile refuses it.
  for (const char* name : {"indexFile.idx", "INDEXFILE.IDX", "1.WVN", "1.wvn"}) {
    EXPECT_EQ(Eval(std::string("fileexists(\"") + name + "\")"), "1") << name;
    EXPECT_EQ(Eval(std::string("deletefile(\"") + name + "\")"), "0") << name;
  }
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "indexFile.idx"), "index");
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "1.WVN"), "record");
  // No folder takes the place of the store's files.
  fs::remove(install.path() / "data" / "indexFile.idx");
  // With the index file gone its name is still refused as a folder, and so is 5.wvn, which never
  // existed.
  EXPECT_EQ(Eval("createdir(\"INDEXFILE.IDX\")"), "0");
  EXPECT_EQ(Eval("createdir(\"5.wvn\")"), "0");
  EXPECT_FALSE(fs::exists(install.path() / "data" / "INDEXFILE.IDX"));
  // Only data\ holds the store: a record of a folder below it is the page's.
  EXPECT_EQ(Eval("deletefile(\"games\\2.wvn\")"), "1");
}

TEST_P(BuiltInsTest, AsksThroughTheDialogService) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  // The fake answers the box with IDCANCEL, which comes back as 2, and records the text, caption
  // and flags as given.
  dialogs.boxAnswers.push_back(IDCANCEL);
  EXPECT_EQ(Eval("messagebox(\"Text\", \"Title\", 257)"), "2");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text, "Text");
  EXPECT_EQ(dialogs.calls[0].caption, "Title");
  EXPECT_EQ(dialogs.calls[0].flags, 257u);

  dialogs.textAnswers.push_back(std::string("/home/u/game"));
  // A bare path gets the requested extension appended, and the filter text starts with the
  // upper-cased extension and ends in |*.sgf.
  EXPECT_EQ(Eval("savedialog(\"sgf\")"), "\"/home/u/game.sgf\"");
  EXPECT_EQ(dialogs.calls[1].kind, "save");
  EXPECT_EQ(dialogs.calls[1].text, "SGF \xCE\xC4\xBC\xFE|*.sgf");
  dialogs.textAnswers.push_back(std::string("/home/u/game.txt"));
  EXPECT_EQ(Eval("savedialog(\"sgf\")"), "\"/home/u/game.txt\"");
  // With no answer queued the dialog counts as cancelled and gives an empty string; a number as
  // extension opens no dialog, which makes four calls in all.
  EXPECT_EQ(Eval("savedialog(\"sgf\")"), "\"\"");  // cancelled
  EXPECT_EQ(Eval("savedialog(5)"), "\"\"");
  EXPECT_EQ(dialogs.calls.size(), 4u);
}

class FakeConnectivity : public ConnectivityService {
public:
  // Records the host and the timeout it was asked with, and answers with online.
  bool online = true;
  std::string host;
  int timeout = 0;
  bool CheckOnline(std::string_view h, int t) override {
    host = std::string(h);
    timeout = t;
    return online;
  }
};

TEST_P(BuiltInsTest, ChecksTheConnectionWithABoundedWait) {
  FakeConnectivity net;
  ScopedService<ConnectivityService> guard(net);
  // The wait passed to CheckOnline comes from this setting, in milliseconds.
  settings::Set("script.checkonline_timeout_ms", "1500");
  EXPECT_EQ(Eval("checkonline(\"www.example.com\")"), "1");
  EXPECT_EQ(net.host, "www.example.com");
  EXPECT_EQ(net.timeout, 1500);
  net.online = false;
  EXPECT_EQ(Eval("checkonline(\"www.example.com\")"), "0");
  settings::Reset();
}

// Both engines run every case, and EngineName gives each instance a readable suffix.
INSTANTIATE_TEST_SUITE_P(Engines, BuiltInsTest, ::testing::Values(ScriptEngine::Reference, ScriptEngine::Fast),
                         EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, FileBuiltInsTest, ::testing::Values(ScriptEngine::Reference, ScriptEngine::Fast),
                         EngineName);

}  // namespace
