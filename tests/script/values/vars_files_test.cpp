/*
 * Fixes how TVars saves arrays to files and loads them back. Each row is one line ending in CRLF,
 * each cell is followed by a backquote, and a load takes the array's shape from the file. The
 * Extra calls name a file in the install's data folder, the Sys calls one in its system folder,
 * and SaveToFile/LoadFromFile take a path naming one of those folders or, when a stream hook is
 * set, pass the name to the host. The tests also fix which names are refused (a refused save
 * answers 0 and writes nothing), how links are handled, and the two encoded file forms: scrambled
 * strings and the shelf file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/settings.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "script/programbody.h"
#include "script/values/vars.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Answers only the value text; GetValue's kind is dropped.
std::string Read(TVars& vars, std::string_view name) {
  std::string value;
  vars.GetValue(name, value);
  return value;
}

// Each test gets a fresh temporary install, against which the file calls resolve, and an empty
// table.
class ArrayFilesTest : public ::testing::Test {
protected:
  TempInstall install;
  TVars vars;

  // Reads a file by its path relative to the install root.
  std::string FileBytes(const std::string& relative) { return ReadFileBytes(install.path() / relative); }
};

TEST_F(ArrayFilesTest, LoadsTheShapeFromTheFile) {
  install.write("data/grid.txt", "a`b`c`\r\nd`e`f`\r\ng`h`i`\r\nj`k`l`\r\n");
  vars.Declare("G[1]", kindStringArray);
  // The lower-case name reaches G because names match regardless of case. The file's four lines of
  // three cells set X to 3 and Y to 4, so G[2,1] is the third cell of the second line.
  EXPECT_EQ(vars.ExtraLoadFromFile("g", "grid.txt"), 0);
  EXPECT_EQ(vars.ArrayX("G"), 3);
  EXPECT_EQ(vars.ArrayY("G"), 4);
  EXPECT_EQ(Read(vars, "G[2,1]"), "\"f\"");
  EXPECT_EQ(Read(vars, "G[0,3]"), "\"j\"");

  // LF, CR, CRLF and a missing last ending each end a line. One cell per line gives a
  // one-dimension array of 5, so ArrayY answers -1.
  install.write("data/column.txt", "1`\n2`\r3`\r\n4`\r\n5`");
  vars.Declare("C[1]", kindIntegerArray);
  vars.ExtraLoadFromFile("C", "column.txt");
  EXPECT_EQ(vars.ArrayX("C"), 5);
  EXPECT_EQ(vars.ArrayY("C"), -1);
  EXPECT_EQ(Read(vars, "C[4]"), "5");
  EXPECT_EQ(vars.ExtraSaveToFile("C", "out.txt"), 0);
  // Saving writes CRLF after every line, the last included.
  EXPECT_EQ(FileBytes("data/out.txt"), "1`\r\n2`\r\n3`\r\n4`\r\n5`\r\n");
}

TEST_F(ArrayFilesTest, WritesCellsWithoutQuotesAndReadsThemBack) {
  vars.Declare("S[2]", kindStringArray);
  vars.SetValue("S[0]", "\"a\"");
  vars.SetValue("S[1]", "\"b\"");
  vars.ExtraSaveToFile("S", "s.txt");
  // Strings are saved without their quotes, and loading puts the quotes back.
  EXPECT_EQ(FileBytes("data/s.txt"), "a`\r\nb`\r\n");
  vars.Declare("T[9]", kindStringArray);
  vars.ExtraLoadFromFile("T", "s.txt");
  EXPECT_EQ(Read(vars, "T[0]"), "\"a\"");
  EXPECT_EQ(Read(vars, "T[1]"), "\"b\"");

  vars.Declare("R[2,2]", kindRealArray);
  // The first index is the column and the second the row, so R[1,0] lands as the second cell of
  // the first line.
  vars.SetValue("R[1,0]", "2.5");
  vars.SetValue("R[0,1]", "0.1");
  vars.ExtraSaveToFile("R", "r.txt");
  EXPECT_EQ(FileBytes("data/r.txt"), "0`2.5`\r\n0.1`0`\r\n");
  vars.Declare("D[2,2,2]", kindIntegerArray);
  vars.ExtraSaveToFile("D", "d.txt");
  // An array of three dimensions saves as an empty file.
  EXPECT_EQ(FileBytes("data/d.txt"), "");
}

TEST_F(ArrayFilesTest, DropsCellsBeyondTheArrayAndFailsOnBadNumbers) {
  install.write("data/ragged.txt", "1`2`\r\n3`4`5`6`\r\n");
  vars.Declare("I[1]", kindIntegerArray);
  // The width comes from the first line, 2 cells. The second line's extra cells 5 and 6 are
  // dropped, so I[1,1] reads 4.
  vars.ExtraLoadFromFile("I", "ragged.txt");
  EXPECT_EQ(vars.ArrayX("I"), 2);
  EXPECT_EQ(Read(vars, "I[1,1]"), "4");
  install.write("data/bad.txt", "1`\r\nx`\r\n3`\r\n");
  EXPECT_THROW(vars.ExtraLoadFromFile("I", "bad.txt"), EConvertError);
  EXPECT_EQ(Read(vars, "I[0]"), "1");
  // A missing file throws EStreamError, whereas an empty file, below, loads an array of width 0.
  EXPECT_THROW(vars.ExtraLoadFromFile("I", "missing.txt"), EStreamError);
  install.write("data/empty.txt", "");
  vars.ExtraLoadFromFile("I", "empty.txt");
  EXPECT_EQ(vars.ArrayX("I"), 0);
}

TEST_F(ArrayFilesTest, KeepsAnAccentInsideQuotesInOneCell) {
  // The backquote inside quotes stays within one cell. The cell keeps its quotes as text, and
  // reading wraps them in another pair.
  install.write("data/q.txt", "\"x`y\"`z`\r\n");
  vars.Declare("Q[1]", kindStringArray);
  vars.ExtraLoadFromFile("Q", "q.txt");
  EXPECT_EQ(vars.ArrayX("Q"), 2);
  EXPECT_EQ(Read(vars, "Q[0,0]"), "\"\"x`y\"\"");
}

TEST_F(ArrayFilesTest, RefusesNamesOutsideTheirFolders) {
  vars.Declare("S[1]", kindStringArray);
  vars.SetValue("S[0]", "\"secret\"");
  // Parent steps, absolute paths, a bare name with no folder when no stream hook is set, and a
  // step back out of data are each refused with 0.
  EXPECT_EQ(vars.ExtraSaveToFile("S", "..\\a.txt"), 0);
  EXPECT_EQ(vars.ExtraSaveToFile("S", "/tmp/a.txt"), 0);
  EXPECT_EQ(vars.SysSaveStrings("S", "..\\data\\x"), 0);
  EXPECT_EQ(vars.SaveToFile("S", "TelvoReader.exe"), 0);  // no stream hook: data\ and system\ only
  EXPECT_EQ(vars.SaveToFile("S", "data\\..\\x.txt"), 0);
  // The host would end these names at their zero byte.
  using namespace std::string_literals;
  // Each name is refused whole; the checks below show that the part before the zero was not
  // created either.
  EXPECT_EQ(vars.ExtraSaveToFile("S", "999999999.WVN\0"s), 0);
  EXPECT_EQ(vars.ExtraSaveToFile("S", "TelvoDlCenter.exe\0"s), 0);
  EXPECT_EQ(vars.SysSaveStrings("S", "tryShell.shl\0.txt"s), 0);
  EXPECT_FALSE(fs::exists(install.path() / "data" / "999999999.WVN"));
  EXPECT_FALSE(fs::exists(install.path() / "data" / "TelvoDlCenter.exe"));
  EXPECT_FALSE(fs::exists(install.path() / "system" / "tryShell.shl"));
  EXPECT_FALSE(fs::exists(install.path() / "a.txt"));
  EXPECT_FALSE(fs::exists(install.path() / "TelvoReader.exe"));
  EXPECT_FALSE(fs::exists(install.path() / "x.txt"));
  // Folder names match regardless of case, so "Data\" lands in data.
  EXPECT_EQ(vars.SaveToFile("S", "Data\\kept.txt"), 0);
  EXPECT_EQ(FileBytes("data/kept.txt"), "secret`\r\n");
  // An unknown array answers kindUnknown rather than 0.
  EXPECT_EQ(vars.ExtraSaveToFile("nothing", "x.txt"), kindUnknown);
}

TEST_F(ArrayFilesTest, LeavesTheReadersOwnFilesAsTheyAre) {
  install.write("system/open.zvk", "book");
  install.write("system/pids.dat", "handle");
  vars.Declare("S[1]", kindStringArray);
  vars.SetValue("S[0]", "\"x\"");
  // These two system files are refused under every spelling of case and through both calls, and
  // they keep their bytes.
  EXPECT_EQ(vars.SaveToFile("S", "system\\OPEN.ZVK"), 0);
  EXPECT_EQ(vars.SysSaveStrings("S", "open.zvk"), 0);
  EXPECT_EQ(vars.SysSaveStrings("S", "PIDS.DAT"), 0);
  EXPECT_EQ(FileBytes("system/open.zvk"), "book");
  EXPECT_EQ(FileBytes("system/pids.dat"), "handle");
  // The shelf statement keeps the shelf file, its own, but only for a
  // program that may write it; for any other it is handled and writes
  // nothing.
  install.write("system/tryShell.shl", "shelf");
  // The second argument says whether the program may write the shelf file. With false the call
  // answers 0 and leaves the file as it was.
  EXPECT_EQ(vars.SysSaveFile("S", false), 0);
  EXPECT_EQ(FileBytes("system/tryShell.shl"), "shelf");
  vars.SysSaveFile("S", true);
  // With true the file is rewritten. Each stored byte takes two bytes, so the first two decode to
  // "x".
  EXPECT_EQ(DecodeShelfLine(FileBytes("system/tryShell.shl").substr(0, 2)), "x");
}

TEST_F(ArrayFilesTest, LeavesTheRecordStoresFilesAndTheReadersOwnNamesAlone) {
  install.write("data/indexFile.idx", "index");
  install.write("data/7.WVN", "record");
  vars.Declare("S[1]", kindStringArray);
  vars.SetValue("S[0]", "\"x\"");
  // The index file and every numbered .WVN name, even one not yet present, are refused, as are the
  // listed program and library names.
  for (const char* name : {"indexFile.idx", "INDEXFILE.IDX", "7.wvn", "8.WVN", "reader.exe", "EXT_NEW.dat"})
    EXPECT_EQ(vars.ExtraSaveToFile("S", name), 0) << name;
  for (const char* name : {"data\\indexFile.idx", "DATA/7.WVN", "data\\libx.so"})
    EXPECT_EQ(vars.SaveToFile("S", name), 0) << name;
  EXPECT_EQ(FileBytes("data/indexFile.idx"), "index");
  EXPECT_EQ(FileBytes("data/7.WVN"), "record");
  // Only the two files written at the start are left in data.
  EXPECT_EQ(std::distance(fs::directory_iterator(install.path() / "data"), fs::directory_iterator()), 2);
  // Reading them is no change.
  EXPECT_EQ(vars.ExtraLoadFromFile("S", "7.wvn"), 0);
  EXPECT_EQ(Read(vars, "S[0]"), "\"record\"");
}

TEST_F(ArrayFilesTest, NeverWritesThroughALinkThatStandsInAFilesPlace) {
  // Links to files outside that do not exist yet pass the folder rule; the
  // write must not follow them.
  TempFolder outside;
  // None of the link targets exists yet.
  fs::create_symlink(outside.path() / "array.txt", install.path() / "data" / "array.txt");
  fs::create_symlink(outside.path() / "strings.dat", install.path() / "system" / "strings.dat");
  fs::create_symlink(outside.path() / "shelf.shl", install.path() / "system" / "tryShell.shl");
  vars.Declare("S[1]", kindStringArray);
  vars.SetValue("S[0]", "\"x\"");
  // Each save throws EStreamError rather than creating the target through the link. The upper-case
  // name still reaches the lower-case link because names match without case.
  EXPECT_THROW(vars.SaveToFile("S", "data\\array.txt"), EStreamError);
  EXPECT_THROW(vars.ExtraSaveToFile("S", "ARRAY.TXT"), EStreamError);
  EXPECT_THROW(vars.SysSaveStrings("S", "strings.dat"), EStreamError);
  EXPECT_THROW(vars.SysSaveFile("S", true), EStreamError);
  EXPECT_TRUE(fs::is_empty(outside.path()));
  // The shelf file obeys the folder rule: a link to a file outside is not
  // even opened.
  outside.write("shelf.shl", "kept");
  // The call answers 0, and the outside file keeps its bytes.
  EXPECT_EQ(vars.SysSaveFile("S", true), 0);
  EXPECT_EQ(ReadFileBytes(outside.path() / "shelf.shl"), "kept");
}

TEST_F(ArrayFilesTest, GoesThroughTheHostStreamWhenThereIsOne) {
  std::string stored;
  std::string requested;
  // The hook receives the name, the stream and a mode. With mode 1 it is handed the saved bytes.
  // Otherwise it may fill the stream for a load, and it leaves the stream empty for any name but
  // "member.txt".
  vars.SetStreamHook([&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
    requested = name + ":" + std::to_string(mode);
    if (mode == 1) stored = stream->Bytes();
    else if (name == "member.txt") stream = std::make_unique<TMemoryStream>("7`\r\n8`\r\n");
  });
  vars.Declare("A[3]", kindIntegerArray);
  vars.SetValue("A[0]", "1");
  // With a hook, a bare name goes to the host instead of being refused as it was without one.
  vars.SaveToFile("A", "book.txt");
  EXPECT_EQ(requested, "book.txt:1");
  EXPECT_EQ(stored, "1`\r\n0`\r\n0`\r\n");
  vars.LoadFromFile("A", "nothing.txt");  // an empty stream leaves the array
  EXPECT_EQ(vars.ArrayX("A"), 3);
  EXPECT_EQ(Read(vars, "A[0]"), "1");
  vars.LoadFromFile("A", "member.txt");
  // The stream's two lines shrink the array from 3 to 2.
  EXPECT_EQ(vars.ArrayX("A"), 2);
  EXPECT_EQ(Read(vars, "A[1]"), "8");
}

TEST_F(ArrayFilesTest, ScramblesStringFilesLineByLine) {
  // The scrambler takes its multiplier from the settings; the last line resets them so later tests
  // see the defaults.
  settings::Set("scrambler.multiplier", "37");
  vars.Declare("S[3]", kindStringArray);
  vars.SetValue("S[0]", "\"x\"");
  vars.SetValue("S[2]", "\"y\xD6\xD0\"");
  vars.SysSaveStrings("S", "strings.dat");
  std::string bytes = FileBytes("system/strings.dat");
  TStringList lines;
  lines.SetText(bytes);
  // The empty middle element is left out, so three elements give two lines and load back as an
  // array of two.
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines[0].size(), 4u);
  // Each byte becomes four hex digits and the quotes are not stored: "x" is one byte and 4 digits,
  // and the second text is three bytes and 12 digits.
  EXPECT_EQ(lines[1].size(), 12u);
  EXPECT_EQ(bytes.find_first_not_of("0123456789ABCDEF\r\n"), std::string::npos);
  // "x" is 0x78; 0x78 * 37 = 0x1158.
  EXPECT_EQ(lines[0], "1158");
  vars.Declare("L[1]", kindStringArray);
  vars.SysLoadStrings("L", "strings.dat");
  EXPECT_EQ(vars.ArrayX("L"), 2);
  EXPECT_EQ(Read(vars, "L[0]"), "\"x\"");
  EXPECT_EQ(Read(vars, "L[1]"), "\"y\xD6\xD0\"");
  settings::Reset();
}

TEST_F(ArrayFilesTest, ReadsAndWritesTheShelfFile) {
  vars.Declare("B[3]", kindStringArray);
  vars.SetValue("B[0]", "\"Dshelf;1;\"");
  vars.SetValue("B[2]", "\"Fbook\"");
  vars.SysSaveFile("B", true);
  std::string bytes = FileBytes("system/tryShell.shl");
  TStringList lines;
  lines.SetText(bytes);
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(DecodeShelfLine(lines[0]), "Dshelf;1;");
  // Unlike the strings file, the shelf file keeps an empty element as an empty line.
  EXPECT_EQ(lines[1], "");
  // Fillers sit at the even positions and encoded bytes at the odd ones.
  for (std::size_t i = 0; i < lines[0].size(); i += 2) {
    unsigned char filler = static_cast<unsigned char>(lines[0][i]);
    EXPECT_TRUE(filler >= 128 && filler <= 254);
  }
  // "odd" has an odd length and decodes to nothing, so R[1] reads the empty text without quotes
  // while its neighbours decode.
  install.write("system/tryShell.shl", lines[0] + "\r\nodd\r\n" + lines[2] + "\r\n");
  vars.Declare("R[1]", kindStringArray);
  vars.SysLoadFile("R");
  EXPECT_EQ(vars.ArrayX("R"), 3);
  EXPECT_EQ(Read(vars, "R[0]"), "\"Dshelf;1;\"");
  EXPECT_EQ(Read(vars, "R[1]"), "");
  EXPECT_EQ(Read(vars, "R[2]"), "\"Fbook\"");
}

TEST(ShelfLineCodec, EncodesEachByteBehindAFiller) {
  // "abc" gives six bytes with the data at positions 1, 3 and 5.
  std::string line = EncodeShelfLine("abc");
  ASSERT_EQ(line.size(), 6u);
  EXPECT_EQ(line[1], 'a');
  EXPECT_EQ(line[5], 'c');
  EXPECT_EQ(DecodeShelfLine(line), "abc");
  // A line cut to an odd length decodes to the empty text.
  EXPECT_EQ(DecodeShelfLine(line.substr(0, 5)), "");
  EXPECT_EQ(EncodeShelfLine(""), "");
}

TEST(ArrayFilesInPrograms, RunFromStatementsOnLocalsAndGlobals) {
  TempInstall install;
  TProgramBody program;
  std::vector<std::string> calls;
  // The hook records each call that no routine or statement answers.
  program.SetOutFunctionCall([&](const std::string& name, const std::string& args) {
    calls.push_back(name + " " + args);
    return std::string();
  });
  program.DeclareVar("G[2]", kindIntegerArray);
  program.DeclareVar("f", kindString);
  program.SetVar("f", "\"g.txt\"");
  program.SetVar("G[1]", "4");
  std::string text =
      "procedure save; var L: array[2] of integer; begin L[0] := 3; extrasavetofile(L, \"l.txt\"); "
      "extrasavetofile(G, f); missingsave(X, f); end;";
  program.ExtractRoutines(text);
  program.Compile();
  program.CallRoutine("save", "");
  // A literal argument is looked up as written, so it arrives upper-cased;
  // file names match without regard to case.
  EXPECT_EQ(ReadFileBytes(install.path() / "data/L.TXT"), "3`\r\n0`\r\n");
  EXPECT_EQ(ReadFileBytes(paths::HostPath("data\\l.txt")), "3`\r\n0`\r\n");
  EXPECT_EQ(ReadFileBytes(install.path() / "data/g.txt"), "0`\r\n4`\r\n");
  // The unknown statement reaches the hook upper-cased. Its arguments are joined with a comma
  // after each, and the unknown X comes through empty.
  EXPECT_EQ(calls, (std::vector<std::string>{"MISSINGSAVE ,\"g.txt\","}));
}

}  // namespace
