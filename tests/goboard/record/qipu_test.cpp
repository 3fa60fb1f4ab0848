/*
 * Checks the record file: eleven header lines (board size, date, white, black, remarks, game name,
 * commentator, komi, two numbers, result), then the main moves in file lines of about 64 bytes, an
 * "<M ... /M>" solution block and "<R ... /R>" reference blocks. LoadFromText, LoadFromFile and
 * LoadFromStream read this layout, and FileText, SaveToFile and SaveToStream write it back
 * unchanged. SetInfo and GetInfo pass the header as "$"-ended fields. GotoMain, GotoMainSolution,
 * NextRef and PrevRef choose which text the inherited step list edits; each switch stores the live
 * line before loading the next one.
 */
#include "goboard/record/qipu.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "goboard/notices.h"
#include "support/temp_folder.h"

namespace {

using Texts = std::vector<std::string>;

// A record file with every kind of move, Chinese comments, a main solution
// and two reference lines (the second empty), as the writer lays it out.
const std::string kRecordFile =
    "19\r\n"
    "2007-1-1\r\n"
    "P1[5d]\r\n"
    "P2[3d]\r\n"
    "\xBA\xC3\xC6\xE5\r\n"
    "Final\r\n"
    "\xBD\xE2\xCB\xB5\r\n"
    "6.5\r\n"
    "1\r\n"
    "0\r\n"
    "B+R\r\n"
    "B[QD]<C \xBA\xC3\xC6\xE5 /C>;W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V\r\n"
    ">;B[Z4];W[WW];B[XX];W[VV];B[QDWDDBPP];W[VA];\r\n"
    "<M \r\n"
    "B[DD];W[&#LTx];\r\n"
    " /M>\r\n"
    "<R \r\n"
    "B[PP]<C \xB0\xD7 /C>;\r\n"
    " /R>\r\n"
    "<R \r\n"
    " /R>\r\n";

// Splits text into lines so the tests can check the file layout line by line.
Texts Lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  return list.Lines();
}

// Eleven header lines with board size 19; only the result varies.
std::string Header(const std::string& result) {
  return "19\r\ndate\r\nW\r\nB\r\nremarks\r\ngame\r\ncomm\r\n6.5\r\n1\r\n0\r\n" + result + "\r\n";
}

}  // namespace

TEST(RecordFile, ReadsAndWritesBackByteForByte) {
  TQipu record;
  record.LoadFromText(kRecordFile);
  EXPECT_EQ(record.BoardSize, 19);
  EXPECT_EQ(record.White, "P1[5d]");
  EXPECT_EQ(record.Komi, "6.5");
  EXPECT_EQ(record.Line8Value, 1);
  EXPECT_EQ(record.Line9Value, 0);
  EXPECT_EQ(record.Result, "B+R");
  // The two file lines of main moves join into one text of eight moves, because the first line
  // breaks inside a variation block.
  EXPECT_EQ(record.Count(), 8);
  EXPECT_EQ(record.Position(), 8);
  EXPECT_EQ(record.SolutionText, "B[DD];W[&#LTx];");
  EXPECT_EQ(record.RefCount, 2);
  EXPECT_EQ(record.RefTexts[0], "B[PP]<C \xB0\xD7 /C>;");
  EXPECT_EQ(record.RefTexts[1], "");
  // Rebuilds identical bytes, including the main text's break points and the empty second
  // reference block.
  EXPECT_EQ(record.FileText(), kRecordFile);
}

TEST(RecordFile, MainTextIsCutIntoPiecesOf64Bytes) {
  TQipu record;
  record.BoardSize = 19;
  std::string moves;
  // 25 moves of 6 bytes make 150, written after the 11 header lines as pieces of 64, 64 and 22.
  for (int i = 0; i < 25; ++i) moves += "B[DD];";  // 150 bytes
  record.ParseText(moves);
  Texts lines = Lines(record.FileText());
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[11].size(), 64u);
  EXPECT_EQ(lines[12].size(), 64u);
  EXPECT_EQ(lines[13].size(), 22u);

  // 63 bytes, then a double-byte character: the piece takes its trail byte.
  record.ParseText("B[AA]<C " + std::string(55, 'x') + "\xBA\xC3" + std::string(20, 'y') + " /C>;");
  lines = Lines(record.FileText());
  EXPECT_EQ(lines[11], "B[AA]<C " + std::string(55, 'x') + "\xBA\xC3");
  TQipu again;
  again.LoadFromText(record.FileText());
  EXPECT_EQ(again.StepAt(1).Comment, std::string(55, 'x') + "\xBA\xC3" + std::string(20, 'y'));
}

TEST(RecordFile, ScriptTextsAreTrimmedAndKeepTheFileLines) {
  TQipu record;
  record.LoadFromText(kRecordFile);
  // RecordText is the file text without its final line break.
  const std::string text = record.RecordText();
  EXPECT_EQ(text, kRecordFile.substr(0, kRecordFile.size() - 2));
  Texts lines = Lines(text);
  EXPECT_EQ(lines[7], "6.5");
  EXPECT_EQ(lines[10], "B+R");
  // RecordBody is everything from the main moves on, trimmed.
  EXPECT_EQ(record.RecordBody(), Trim(kRecordFile.substr(kRecordFile.find("B[QD]"))));
}

TEST(RecordFile, FilesStreamsAndTheLoadNotice) {
  TempFolder dir;
  const auto file = dir.write("a.wvn", kRecordFile);
  Notices change;
  TQipu record;
  record.OnChange = change.Sink();
  record.LoadFromFile(file);
  // Loading sends white, black and result as one notice, each field ended by "$".
  EXPECT_EQ(change.texts.back(), "P1[5d]$P2[3d]$B+R$");

  // An empty path saves nothing and returns false.
  EXPECT_FALSE(record.SaveToFile(""));
  ASSERT_TRUE(record.SaveToFile(dir.path() / "b.wvn"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "b.wvn"), kRecordFile);

  TMemoryStream stream;
  record.SaveToStream(stream);
  EXPECT_EQ(stream.Bytes(), kRecordFile);
  stream.SetPosition(0);
  TQipu copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.FileText(), kRecordFile);

  // A missing file throws rather than leaving the record quietly unchanged.
  EXPECT_THROW(record.LoadFromFile(dir.path() / "missing.wvn"), EStreamError);
}

TEST(RecordFile, InformationStrings) {
  TQipu record;
  record.LoadFromText(kRecordFile);
  EXPECT_EQ(record.GetInfo(), "2007-1-1$P1[5d]$P2[3d]$\xBA\xC3\xC6\xE5$Final$\xBD\xE2\xCB\xB5$B+R$");
  // Fields go in order date, white, black, remarks, game name, commentator, komi, result, each
  // ended by "$"; fields not given become empty, and the two numbers set Line8Value and
  // Line9Value.
  record.SetInfo("a$b$c$", 1, 0);
  EXPECT_EQ(record.GameDate, "a");
  EXPECT_EQ(record.White, "b");
  EXPECT_EQ(record.Black, "c");
  for (const std::string* field :
       {&record.Remarks, &record.GameName, &record.Commentator, &record.Komi, &record.Result})
    EXPECT_EQ(*field, "");
  record.SetInfo("d$w$b$r$g$c$7.5$W+2", 3, 4);
  EXPECT_EQ(record.Komi, "7.5");
  EXPECT_EQ(record.Result, "");  // needs its final "$"
  EXPECT_EQ(record.Line8Value, 3);
  EXPECT_EQ(record.Line9Value, 4);
}

TEST(RecordFile, HeaderFieldsCannotBreakTheFile) {
  TQipu record;
  record.ParseText("B[DD];");
  // Line breaks in a field become two blanks, and "<" before R or M, or ">" after "/R", becomes a
  // two-byte character, so no field can open or close a block or add a header line; the copy keeps
  // one move and no references.
  record.SetInfo("d$w$b$see <R 1> and <M 2>\r\nnext$g$<M\r\nc$6.5$a /R> b$", 1, 0);
  TQipu copy;
  copy.LoadFromText(record.FileText());
  EXPECT_EQ(copy.Remarks, "see \xA3\xBCR 1> and \xA3\xBCM 2>  next");
  EXPECT_EQ(copy.Commentator, "\xA3\xBCM  c");
  EXPECT_EQ(copy.Result, "a /R\xA3\xBE b");
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.RefCount, 0);

  // A reference line that holds a line break inside a block mark.
  record.LoadFromText(Header("r") + "<R \r\nB[AA]<C <M\r\n x /C>;\r\n /R>\r\n");
  ASSERT_EQ(record.RefCount, 1);
  copy.LoadFromText(record.FileText());
  EXPECT_EQ(copy.RefCount, 1);
  EXPECT_EQ(copy.FileText(), record.FileText());
}

TEST(RecordFile, ShortRecordsAndTrailingBlanks) {
  TQipu record;
  // An empty result and an empty moves line read without error.
  record.LoadFromText(Header("") + "\r\n");
  EXPECT_EQ(record.Result, "");
  EXPECT_EQ(record.Line8Value, 1);

  // A header cut short after three lines is not damage: the rest of the fields are empty,
  // Line8Value is 0 and there are no moves.
  record.LoadFromText("13\r\ndate\r\nW\r\n");
  EXPECT_EQ(record.BoardSize, 13);
  EXPECT_EQ(record.White, "W");
  EXPECT_EQ(record.Black, "");
  EXPECT_EQ(record.Line8Value, 0);
  EXPECT_EQ(record.Count(), 0);

  // The last line keeps its blanks, so the file reads back unchanged.
  record.LoadFromText("\r\n " + Header("B+R ") + "\r\n\r\n");
  EXPECT_EQ(record.Result, "B+R ");
  EXPECT_EQ(record.FileText(), Header("B+R "));
  record.LoadFromText(Header("  "));
  EXPECT_EQ(record.FileText(), Header("  "));
}

TEST(RecordFile, DamagedHeadersEndTheReadingKeepingWhatWasRead) {
  const struct {
    std::string text;
    std::string white;
  } cases[] = {
      {"x\r\nd\r\nNEW\r\n", "old"},
      {"", "old"},
      {"19\r\nd\r\nNEW\r\nb\r\nr\r\ng\r\nc\r\nk\r\nx\r\n0\r\nres\r\n", "NEW"},
  };
  // A board size, or the first number line, that is not a number throws; fields read before it
  // remain, so only the third case has replaced White.
  for (const auto& c : cases) {
    TQipu record;
    record.White = "old";
    EXPECT_THROW(record.LoadFromText(c.text), EConvertError) << c.text;
    EXPECT_EQ(record.White, c.white);
  }
}

TEST(RecordFile, UnterminatedBlocksStopBeforeTheHeader) {
  for (const std::string tail : {"<M \r\nB[DD];\r\n", "<R \r\nB[DD];\r\n"}) {
    TQipu record;
    record.LoadFromText(kRecordFile);
    // An unclosed block throws after the moves were cleared, but before the new header is applied,
    // so the old result "B+R" remains.
    EXPECT_THROW(record.LoadFromText(Header("new") + "B[AA];\r\n" + tail), EConvertError);
    EXPECT_EQ(record.Result, "B+R");
    EXPECT_EQ(record.Count(), 0);
  }
}

TEST(RecordFile, KeepsAtMost26ReferenceLines) {
  std::string text = Header("r");
  for (int i = 1; i <= 27; ++i)
    text += "<R \r\nB[" + std::string(1, static_cast<char>('A' + i % 8)) + "A];\r\n /R>\r\n";
  TQipu record;
  record.LoadFromText(text);
  EXPECT_EQ(record.RefCount, 26);
  EXPECT_EQ(record.Result, "r");
  // Only 26 references are kept, and reading goes on without error; the file has the 11 header
  // lines and three lines per reference, since an empty main text and an absent solution add none.
  EXPECT_EQ(Lines(record.FileText()).size(), 11u + 26 * 3);
}

TEST(RecordFile, LineSwitchingStoresTheLiveLine) {
  TQipu record;
  std::string text = Header("r") + "B[AA];W[BB];\r\n<M \r\nB[CC];\r\n /M>\r\n";
  for (const char* ref : {"B[DD];", "B[EE];", "B[FF];"}) text += "<R \r\n" + std::string(ref) + "\r\n /R>\r\n";
  record.LoadFromText(text);

  // The move is added to the main line; PrevRef from the main line stores it in MainText and goes
  // to the last reference.
  record.AppendStep(7, 7, 1);
  record.PrevRef();
  EXPECT_EQ(record.LineMode, 2);
  EXPECT_EQ(record.RefIndex, 3);
  EXPECT_EQ(record.FullText(), "B[FF];");
  EXPECT_EQ(record.MainText, "B[AA];W[BB];B[GG];");
  record.PrevRef();
  EXPECT_EQ(record.FullText(), "B[EE];");
  // From reference 2, one NextRef reaches 3 and the next does not go past the last reference.
  record.NextRef();
  record.NextRef();
  EXPECT_EQ(record.RefIndex, 3);
  record.AppendStep(8, 8, 2);
  // Going to the solution stores the edited reference in RefTexts[2] and resets RefIndex to 0.
  record.GotoMainSolution();
  EXPECT_EQ(record.RefTexts[2], "B[FF];W[HH];");
  EXPECT_EQ(record.LineMode, 1);
  EXPECT_EQ(record.RefIndex, 0);
  EXPECT_EQ(record.FullText(), "B[CC];");
  record.AppendStep(9, 9, 2);
  // NextRef from the solution first stores it in SolutionText, then goes to the first reference.
  record.NextRef();
  EXPECT_EQ(record.SolutionText, "B[CC];W[JJ];");
  EXPECT_EQ(record.RefIndex, 1);
  // Back on the main line, the stored text is loaded again and stands on its last step.
  record.GotoMain();
  EXPECT_EQ(record.LineMode, 0);
  EXPECT_EQ(record.FullText(), "B[AA];W[BB];B[GG];");
  EXPECT_EQ(record.Position(), 3);

  // Writing stores the live line too.
  record.GotoMainSolution();
  // FileText stores the live line before writing, so the solution shows the deletion of W[JJ].
  record.DeleteLast();
  EXPECT_NE(record.FileText().find("<M \r\nB[CC];\r\n /M>"), std::string::npos);
}

TEST(RecordFile, WithoutReferenceLinesTheirSwitchesDoNothing) {
  TQipu record;
  record.ParseText("B[AA];");
  // With no reference lines both switches do nothing, and the main line stays loaded.
  record.NextRef();
  record.PrevRef();
  EXPECT_EQ(record.LineMode, 0);
  EXPECT_EQ(record.Count(), 1);
}
