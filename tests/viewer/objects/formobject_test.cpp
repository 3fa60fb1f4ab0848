// In-page forms: query links with escaped values, the multipart POST byte
// for byte, select options, reset, board inputs, and local saves that stay
// inside the data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <set>

#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/opendialog.h"
#include "script/values/textbudget.h"
#include "support/ended_writers.h"
#include "support/full_disk.h"
#include "support/pixels.h"
#include "support/temp_folder.h"
#include "viewer/fake_pageobjects.h"
#include "viewer/objects/formobject.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The request head every POST starts with, up to the host line; the tests append Content-Length,
// Connection and Cache-Control after it, then a blank line and the body. The boundary named here
// appears in the body with two more dashes in front of it on each delimiter line, and the closing
// delimiter also ends with two dashes.
const std::string kHead =
    "POST /A HTTP/1.1\r\n"
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
    "application/vnd.ms-excel, application/msword, */*\r\n"
    "Accept-Language: zh-cn\r\n"
    "Content-Type: multipart/form-data; boundary=---------------------------7d328ac540\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0b; Windows 98)\r\n"
    "Host: H\r\n";

// Builds one text part of the expected multipart body: the delimiter line, a Content-Disposition
// header naming the field, an empty line, then the value and CRLF. The value goes in unchanged, so
// the text area's "a\r\nb" appears with its line break inside the part.
std::string part(const std::string& name, const std::string& value) {
  return "-----------------------------7d328ac540\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
         value + "\r\n";
}

// One OnSubmit call as recorded. A query submit gives a link and no stream, so body stays "" and
// withStream false. A POST gives the host and path as target, and body holds the whole request,
// head included.
struct Submitted {
  std::string target;
  std::string body;  // the whole request for a POST
  bool withStream = false;
};

// A form that submits to host H, path /A. Each helper binds a field to a fresh control, adds the
// field to the form and returns the control. The reference is taken before the move, so it points
// into the control the form now owns, and a test can type into it or click it afterwards.
struct FormSet : ::testing::Test {
  FormSet() {
    forms.Host = "H";
    forms.Action = "/A";
    // Each submit is recorded in order. For a stream the position must be 0, so the form has to
    // rewind what it wrote before handing it on; otherwise a reader would start at the end and see
    // nothing.
    forms.OnSubmit = [this](const std::string& target, TMemoryStream* body) {
      submitted.push_back({target, body ? body->Bytes() : "", body != nullptr});
      if (body) {
        EXPECT_EQ(body->Position(), 0);
      }
    };
  }
  // The field's Value starts as `initial` while the edit shows `shown`. Submits read the shown
  // text, as the query test shows with "1", and a reset puts `initial` back.
  TEdit& Input(const std::string& name, const std::string& shown, const std::string& initial = "") {
    auto field = std::make_unique<TFormInput>();
    field->Bind(name, initial, std::make_unique<TEdit>());
    field->Control->SetText(shown);
    TEdit& edit = *field->Control;
    forms.AddInput(std::move(field));
    return edit;
  }
  void Hidden(const std::string& name, const std::string& value) {
    auto field = std::make_unique<TFormHiddenInput>();
    field->Bind(name, value);
    forms.AddHidden(std::move(field));
  }
  // `options` is the ";"-separated value and caption list that
  // SelectOptionsArePairsOfValueAndCaption takes apart.
  TComboBox& Select(const std::string& name, const std::string& options) {
    auto field = std::make_unique<TFormSelect>();
    field->Bind(name, options, std::make_unique<TComboBox>());
    TComboBox& box = *field->Control;
    forms.AddSelect(std::move(field));
    return box;
  }
  // A 40 by 30 fake board that writes each call it gets to `log` and saves the bytes "RECORD".
  // `source` names its record, and binding drops a leading "000" from it. X and Y place the field
  // on the page, and the hit and paint tests use that place.
  FakeBoard& BoardInput(const std::string& name, const std::string& source, int x = 0, int y = 0) {
    auto board = std::make_unique<FakeBoard>(name, log, 40, 30);
    FakeBoard& made = *board;
    auto field = std::make_unique<TFormBoardInput>();
    field->Bind(name, source, std::move(board));
    field->X = x;
    field->Y = y;
    forms.AddBoardInput(std::move(field));
    return made;
  }

  // Shared by every fake board, so a test can check the order of moves, presses and paints across
  // them.
  CallLog log;
  TFormObject forms;
  std::vector<Submitted> submitted;
};

}  // namespace

// Empty fields are left out: input b and hidden e never appear. Inputs come first, then hiddens,
// then the select's chosen value. A select joins the link for GET and Book but not for "search",
// and Book keeps its own scheme in place of http. Each link starts with "***", and "?" is followed
// by "&".
TEST_F(FormSet, QueryLinksTakeFilledInputsHiddensAndForGetAndBookSelects) {
  Input("a", "1");
  Input("b", "");
  Hidden("h", "x");
  Hidden("e", "");
  Select("s", "v;vee;w;double-u;");
  struct Case {
    const char* method;
    const char* link;
  };
  const Case cases[] = {
      {"GET", "***http://H/A?&a=1&h=x&s=v"},
      {"search", "***http://H/A?&a=1&h=x"},
      {"Book", "***Book://H/A?&a=1&h=x&s=v"},
  };
  for (const Case& c : cases) {
    forms.Method = c.method;
    forms.SubmitClick();
    ASSERT_EQ(submitted.size(), 1u) << c.method;
    EXPECT_EQ(submitted[0].target, c.link);
    EXPECT_FALSE(submitted[0].withStream);
    // Clearing after each method lets the size check of 1 hold for every case.
    submitted.clear();
  }
}

// With only a hidden field no link is made at all. Input q is added after hidden h, yet it comes
// first in the link. In q's value, & = # space + ? % CR and LF become %26 %3D %23 %20 %2B %3F %25
// %0D %0A, so none of them can start a new parameter. Bytes above 0x7F pass through unescaped.
TEST_F(FormSet, AQueryNeedsATextInputAndAHostileValueCannotAddAParameter) {
  Hidden("h", "x");
  forms.Method = "GET";
  forms.SubmitClick();
  EXPECT_THAT(submitted, IsEmpty());

  Input("q", "1&admin=1#top +?%\r\n\xD6\xD0");  // ... 中
  forms.SubmitClick();
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].target, "***http://H/A?&q=1%26admin%3D1%23top%20%2B%3F%25%0D%0A\xD6\xD0&h=x");
}

// The target is the host followed by the path with no scheme. Before any field the body holds
// empty username and password parts, and it ends with CRLF and the closing delimiter.
// Content-Length counts only the body after the blank line. Here the length is taken from the same
// expected string, so no number is written by hand.
TEST_F(FormSet, PostRequestIsByteExact) {
  Input("n", "v");
  forms.Method = "POST";
  forms.SubmitClick();
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].target, "H/A");
  std::string body = part("username", "") + part("password", "") + part("n", "v") +
                     "\r\n-----------------------------7d328ac540--\r\n";
  EXPECT_EQ(submitted[0].body, kHead + "Content-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\n\r\n" + body);
}

TEST_F(FormSet, PostCarriesEveryKindOfFieldWithCleanNames) {
  TempFolder folder;
  auto file = folder.write("up/note.txt", "FILE\x01");
  Input("in", "1");
  Hidden("hid\"den\r\nX-Evil: 1", "2");
  Select("sel", "3;three;");
  auto area = std::make_unique<TFormTextArea>();
  area->Bind("area", "a\r\nb", std::make_unique<TCustomMemo>());
  forms.AddTextArea(std::move(area));
  for (const std::string& path : {paths::SystemPath(file), std::string("/no/such/file")}) {
    auto pick = std::make_unique<TFileSelect>();
    pick->Bind("pick", std::make_unique<TEdit>(), nullptr, std::make_unique<TButton>());
    pick->Edit->SetText(path);
    forms.AddFileSelect(std::move(pick));
  }
  BoardInput("qp", "");
  forms.Method = "POST";
  forms.SubmitClick();
  ASSERT_EQ(submitted.size(), 1u);
  const std::string& request = submitted[0].body;
  // Everything after the first blank line, which ends the head.
  std::string body = request.substr(request.find("\r\n\r\n") + 4);
  // The number in the board's generated file name varies, so it is folded to "@" before comparing.
  body = std::regex_replace(body, std::regex("WVN[0-9]+\\.WVN"), "WVN@.WVN");
  EXPECT_EQ(body, part("username", "") + part("password", "") + part("in", "1") + part("hiddenX-Evil: 1", "2") +
                      part("sel", "3") + part("area", "a\r\nb") +
                      "\r\n-----------------------------7d328ac540\r\n"
                      "Content-Disposition: form-data; name=\"pick\"; filename=\"note.txt\"\r\n"
                      "Content-Type: */*\r\n\r\nFILE\x01"
                      "\r\n-----------------------------7d328ac540\r\n"
                      "Content-Disposition: form-data; name=\"qp\"; filename=\"WVN@.WVN\"\r\n"
                      "Content-Type: */*\r\n\r\nRECORD"
                      "\r\n-----------------------------7d328ac540--\r\n");
}

// An action holding CR LF would add lines to the request head, so no submit happens at all.
TEST_F(FormSet, APostToAHostOrPathWithALineBreakIsNotMade) {
  Input("n", "v");
  forms.Method = "POST";
  forms.Action = "/A HTTP/1.1\r\nHost: evil\r\n";
  forms.SubmitClick();
  EXPECT_THAT(submitted, IsEmpty());
}

// Options are read two at a time, value then caption. A quoted value loses its quotes, since the
// second case's chosen value is "1". Binding chooses the first item, and an empty list chooses "".
TEST_F(FormSet, SelectOptionsArePairsOfValueAndCaption) {
  struct Case {
    const char* options;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {"1;one;2;two;", {"one", "two"}},
      {"\"1\";\"one\";2;two", {"one", ""}},  // a caption without its ";" is empty and ends the list
      {"1;one;2", {"one"}},                  // a last value without its ";" is dropped
      {"", {}},
  };
  for (const Case& c : cases) {
    TFormSelect select;
    select.Bind("s", c.options, std::make_unique<TComboBox>());
    std::vector<std::string> captions;
    for (int i = 0; i < select.Control->ItemCount(); ++i) captions.push_back(select.Control->Item(i));
    EXPECT_EQ(captions, c.captions) << c.options;
    EXPECT_EQ(select.ChosenValue(), c.captions.empty() ? "" : "1") << c.options;
  }
  TFormSelect select;
  select.Bind("s", "1;one;2;two;", std::make_unique<TComboBox>());
  // Choosing the second caption gives the second pair's value.
  select.Control->SetItemIndex(1);
  EXPECT_EQ(select.ChosenValue(), "2");
}

// A reset button's click sets each input back to its bound initial text ("typed" becomes
// "initial") and clears each file select's path.
TEST_F(FormSet, ResetShowsInitialTextsAgainAndEmptiesFileSelects) {
  TEdit& edit = Input("a", "typed", "initial");
  auto pick = std::make_unique<TFileSelect>();
  pick->Bind("f", std::make_unique<TEdit>(), nullptr, std::make_unique<TButton>());
  pick->Edit->SetText("/tmp/x");
  TEdit& path = *pick->Edit;
  forms.AddFileSelect(std::move(pick));
  auto reset = std::make_unique<TFormResetButton>();
  reset->Bind("r", "Reset", std::make_unique<TButton>());
  TButton& button = *reset->Button;
  forms.AddResetButton(std::move(reset));
  button.OnClick();
  EXPECT_EQ(edit.Text(), "initial");
  EXPECT_EQ(path.Text(), "");
}

// Bind captions the button, and a click opens the dialog passed in. A cancelled dialog leaves the
// edit as it was, here empty.
TEST_F(FormSet, FileSelectBrowsesWithTheViewersDialog) {
  TOpenDialog dialog;
  TFileSelect pick;
  pick.Bind("f", std::make_unique<TEdit>(), &dialog, std::make_unique<TButton>());
  EXPECT_EQ(pick.Button->Caption(), "\xE4\xAF\xC0\xC0...");  // 浏览...
  pick.Button->OnClick();                                    // the test's dialog service answers "cancelled"
  EXPECT_EQ(pick.Edit->Text(), "");
}

// MoveField logs left before top. The point 140,230 is the moved board's far corner (100+40,
// 200+30), so its right and bottom edges still count as inside. A press at 10,10 misses it and
// logs nothing. The last paint value is the scroll offset, as in the paint test at the end. Of the
// two paints only the one with 150 reaches the board.
TEST_F(FormSet, AMovedBoardInputIsPaintedAndHitAtItsNewPlace) {
  FakeBoard& board = BoardInput("qp", "000games\\q.qp");
  EXPECT_EQ(forms.BoardInputs[0]->ResourceName, "games\\q.qp");
  forms.MoveField("qp", 100, 200);
  EXPECT_THAT(std::exchange(log, {}), ElementsAre("qp left 100", "qp top 200"));
  forms.MouseMove(0, 140, 230);
  forms.MouseDown(mbLeft, 0, 140, 230);
  forms.Click();
  forms.MouseDown(mbLeft, 0, 10, 10);
  auto canvas = FilledBitmap(1, 1, clWhite);
  forms.Paint({0, 300, 0, 100, 150}, canvas->Canvas());
  forms.Paint({0, 300, 0, 100, 0}, canvas->Canvas());
  EXPECT_THAT(log, ElementsAre("qp move 140,230", "qp down 140,230", "qp after", "qp paint 100,150"));
  (void)board;
}

// HasInput matches case exactly, so "name" is not found. SetInputValue still reached the input
// through "NAME". A radio is found and moved by its button's name, not by its group name.
TEST_F(FormSet, FieldsAreFoundExactlyAndRadiosByTheirButtonsNames) {
  Input("Name", "");
  auto radio = std::make_unique<TFormRadio>();
  auto button = std::make_unique<TRadioButton>();
  button->SetName("VCL1001");
  radio->Bind("group", "v", std::move(button));
  forms.AddRadio(std::move(radio));
  EXPECT_TRUE(forms.HasInput("Name"));
  EXPECT_FALSE(forms.HasInput("name"));
  EXPECT_TRUE(forms.HasRadio("VCL1001"));
  EXPECT_FALSE(forms.HasRadio("group"));
  forms.SetInputValue("NAME", "set");
  EXPECT_EQ(forms.Inputs[0]->Control->Text(), "set");
  forms.MoveField("VCL1001", 5, 6);
  EXPECT_EQ(forms.Radios[0]->X, 5);
}

// A value a script gives a text input comes out of the text budget, as the
// value and as the edit's text: every input of a page given a long value in
// turn is refused once the next would pass it, and keeps its text.
TEST(FormInputs, ValuesAScriptSetsHoldTheirBytesInTheBudget) {
  // A 1 MiB budget installed for the form's inputs.
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    TFormObject forms;
    for (const char* name : {"a", "b", "c"}) {
      auto field = std::make_unique<TFormInput>();
      field->Bind(name, "", std::make_unique<TEdit>());
      forms.AddInput(std::move(field));
    }
    // 200 << 10 is 204800 bytes, counted both as the value and as the edit's text. Once "a" holds
    // it, "b" is refused with EConvertError and keeps its empty text and value. Shortening "a"
    // gives its bytes back, and then "b" fits. Held falls to 0 once the form is gone, so
    // destroying the fields returns every byte they took.
    const std::string value(200 << 10, 'v');
    forms.SetInputValue("a", value);
    EXPECT_THROW(forms.SetInputValue("b", value), EConvertError);
    EXPECT_EQ(forms.Inputs[1]->Control->Text(), "");
    EXPECT_EQ(forms.Inputs[1]->Value, "");
    forms.SetInputValue("a", "short");
    forms.SetInputValue("b", value);
    EXPECT_LE(budget.Held(), budget.Limit());
  }
  EXPECT_EQ(budget.Held(), 0);
}

namespace {

// 类型, 名称, 棋谱文件 and 索引文件 header lines; two references on one body
// line.
const std::string kTemplate =
    "<SCRIPT>\r\n"
    "\xC0\xE0\xD0\xCD=\"x\";\r\n"
    "\xC3\xFB\xB3\xC6=\"$player\";\r\n"
    "\xC6\xE5\xC6\xD7\xCE\xC4\xBC\xFE=\"$qp\";\r\n"
    "\xCB\xF7\xD2\xFD\xCE\xC4\xBC\xFE=index.txt;\r\n"
    "</SCRIPT>\r\n"
    "Title \"$TITLE\" and \"$player\"\r\n"
    "Record \"$qp\"\r\n";

// "无法保存到本机：数据文件夹不能写入，填写的内容没有存下。"
const std::string kCannotSave =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xB5\xBD\xB1\xBE\xBB\xFA\xA3\xBA\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xB2"
    "\xBB\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xCC\xEE\xD0\xB4\xB5\xC4\xC4\xDA\xC8\xDD\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2"
    "\xA1\xA3";

// SAVE writes into the install's data folder. The action names the template relative to the
// install, with a backslash.
struct LocalSave : FormSet {
  LocalSave() {
    install.write("tpl/save.txt", kTemplate);
    forms.Method = "SAVE";
    forms.Action = "tpl\\save.txt";
    Input("player", "T");
  }
  std::string Data(const std::string& name) {
    auto file = install.path() / "data" / name;
    return std::filesystem::is_regular_file(file) ? ReadFileBytes(file) : "<none>";
  }
  TempInstall install;
  // Records every message box, so the tests can check which texts were shown and that none was
  // shown.
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
};

}  // namespace

// The application title names the record file, and the board's record is saved as data\q.qp under
// its resource's last name. On the body line "$TITLE" is filled and loses its quotes, while
// "$player" after it stays as written. The index line reads title~name`value~name`value~ for the
// second and third header lines, and the second header's value keeps its quotes. Saving again
// under the same title adds no index line and replaces the board's record file.
TEST_F(LocalSave, SavingTwiceUnderOneTitleIndexesOnceAndReplacesTheRecord) {
  FakeBoard& board = BoardInput("qp", "000games\\q.qp");
  SetApplicationTitle("game.txt");
  forms.SubmitClick();
  EXPECT_EQ(Data("game.txt"), "Title game.txt and \"$player\"\r\nRecord games\\q.qp\r\n");
  EXPECT_EQ(Data("q.qp"), "RECORD");
  const std::string index = "game.txt~\xC3\xFB\xB3\xC6`\"T\"~\xC6\xE5\xC6\xD7\xCE\xC4\xBC\xFE`games\\q.qp~\r\n";
  EXPECT_EQ(Data("index.txt"), index);

  board.record = "CHANGED";
  forms.SubmitClick();
  EXPECT_EQ(Data("index.txt"), index);
  EXPECT_EQ(Data("q.qp"), "CHANGED");
  EXPECT_EQ(ApplicationTitle(), "game.txt");
}

// The stale line in other letters is replaced where it stood, between first.txt and last.txt, and
// takes the title's case. With no board input the record reference is empty, hence "Record " and
// an empty index value. The scratch files of index.txt and game.txt go, another file's scratch
// stays, and no box is shown.
TEST_F(LocalSave, AKilledSavesLeftoversAreMendedByTheNextSave) {
  // The index names the record that a killed save never wrote, in other
  // letters, and its writers' scratch files stayed.
  install.write("data/index.txt", "first.txt~x~\r\nGAME.TXT~old~\r\nlast.txt~y~\r\n");
  const std::string indexScratch = EndedWritersScratch("index.txt"), gameScratch = EndedWritersScratch("game.txt");
  const std::string otherScratch = EndedWritersScratch("other.txt");
  install.write("data/" + indexScratch, "scratch");
  install.write("data/" + gameScratch, "scratch");
  install.write("data/" + otherScratch, "kept");
  SetApplicationTitle("game.txt");
  forms.SubmitClick();
  EXPECT_EQ(Data("index.txt"),
            "first.txt~x~\r\ngame.txt~\xC3\xFB\xB3\xC6`\"T\"~\xC6\xE5\xC6\xD7\xCE\xC4\xBC\xFE`~\r\nlast.txt~y~\r\n");
  EXPECT_EQ(Data("game.txt"), "Title game.txt and \"$player\"\r\nRecord \r\n");
  EXPECT_EQ(Data(indexScratch), "<none>");
  EXPECT_EQ(Data(gameScratch), "<none>");
  EXPECT_EQ(Data(otherScratch), "kept");
  EXPECT_TRUE(dialogs.calls.empty());
}

// Each case starts with no data folder and expects exactly one box saying the save failed and no
// index file.
TEST_F(LocalSave, ASaveThatCannotBeWrittenSaysSoAndIndexesNothing) {
  struct Case {
    const char* what;
    std::function<void()> fault;
  } cases[] = {
      // The record's place is taken by a folder: its index line is not
      // written either.
      {"record", [&] { std::filesystem::create_directories(install.path() / "data/game.txt"); }},
      // The data folder cannot hold files: a read-only install.
      {"data folder", [&] { install.write("data", "a file where the folder should be"); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(install.path() / "data");
    dialogs.calls.clear();
    c.fault();
    SetApplicationTitle("game.txt");
    forms.SubmitClick();
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCannotSave}) << c.what;
    EXPECT_EQ(Data("index.txt"), "<none>") << c.what;
  }
}

// A board's game record that cannot be written fails the save as the
// record file does: the person is told, nothing is written or indexed,
// and no part of the game record stays in data\.
TEST_F(LocalSave, ABoardsGameRecordThatCannotBeWrittenFailsTheSave) {
  // A room of 0 leaves the disk unlimited. FullDisk only lasts for the submit. The folder
  // data\q.qp\kept stands where the board's record would go. With an empty resource the board gets
  // a fresh file name, and the 1000-byte limit takes the page record and index line but not the
  // 4096-byte game record. Afterwards only the q.qp folder remains, so nothing the failed save
  // wrote stays behind.
  FakeBoard& board = BoardInput("qp", "000games\\q.qp");
  const struct {
    const char* what;
    std::string resource;
    rlim_t room;  // 0: the disk has room
  } cases[] = {
      // A folder stands in the place of the record it had.
      {"its file", "games\\q.qp", 0},
      // The disk takes the page's record and its index line, not the game.
      {"a fresh file", "", 1000},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(install.path() / "data");
    std::filesystem::create_directories(install.path() / "data/q.qp/kept");
    dialogs.calls.clear();
    forms.BoardInputs[0]->ResourceName = c.resource;
    board.record = std::string(4096, 'r');
    SetApplicationTitle("game.txt");
    {
      std::optional<FullDisk> full;
      if (c.room) full.emplace(c.room);
      forms.SubmitClick();
    }
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCannotSave}) << c.what;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(install.path() / "data"))
      files.insert(entry.path().filename());
    EXPECT_EQ(files, std::set<std::string>{"q.qp"}) << c.what;
  }
}

// A title of "-" is replaced by four dash-joined number groups plus ".txt". A board with no
// resource gets Data\WVN<digits>.WVN, its record is written under that name in data, and the page
// record refers to the full resource.
TEST_F(LocalSave, ABoardWithoutAMemberGetsAFreshRecordFileAndADashTitleAFreshName) {
  BoardInput("qp", "");
  SetApplicationTitle("-");
  forms.SubmitClick();
  std::string title = ApplicationTitle();
  EXPECT_TRUE(std::regex_match(title, std::regex("[0-9]+-[0-9]+-[0-9]+-[0-9]+\\.txt"))) << title;
  std::string resource = forms.BoardInputs[0]->ResourceName;
  std::smatch name;
  ASSERT_TRUE(std::regex_search(resource, name, std::regex("Data\\\\(WVN[0-9]+\\.WVN)$"))) << resource;
  EXPECT_EQ(Data(name[1]), "RECORD");
  EXPECT_NE(Data(title).find("Record " + resource), std::string::npos);
}

// Each case puts one path outside data: a template above the install or an absolute one; a title
// with a parent step, a slash or a control byte; an index with a parent step or a DEL byte; or no
// index at all. In each case nothing appears in data or in the install beside it.
TEST_F(LocalSave, ATemplateTitleOrIndexOutsideTheDataFolderWritesNothing) {
  install.write("evil.txt", kTemplate);
  struct Case {
    const char* templateFile;
    const char* title;
    const char* indexLine;
  };
  const Case cases[] = {
      {"..\\evil.txt", "t.txt", "index.txt"},      {"/etc/passwd", "t.txt", "index.txt"},
      {"tpl\\save.txt", "..\\t.txt", "index.txt"}, {"tpl\\save.txt", "sub/t.txt", "index.txt"},
      {"tpl\\save.txt", "t.txt", "..\\index.txt"}, {"tpl\\save.txt", "t.txt", ""},
      {"tpl\\save.txt", "t\x01.txt", "index.txt"}, {"tpl\\save.txt", "t.txt", "index\x7F.txt"},
  };
  for (const Case& c : cases) {
    std::string text = kTemplate;
    // Replaces the index header's value, the only "index.txt" in the template, with the case's
    // name; "" leaves it empty.
    text.replace(text.find("index.txt"), 9, c.indexLine);
    install.write("tpl/save.txt", text);
    forms.Action = c.templateFile;
    SetApplicationTitle(c.title);
    forms.SubmitClick();
    EXPECT_TRUE(std::filesystem::is_empty(install.path() / "data")) << c.templateFile << " " << c.title;
    EXPECT_FALSE(std::filesystem::exists(install.path() / "t.txt"));
    EXPECT_FALSE(std::filesystem::exists(install.path() / "index.txt"));
  }
}

// Paint draws each text input as a picture and hides its edit, placed at Y less the scroll: 120 -
// 100 = 20. The submit button at 1000 lies outside the band and stays hidden. The file select's
// button shows right after its edit, at 150 - 100 = 50. PlaceControls shows controls in the band
// instead. With scroll 800 the edit at 120 is out and the button shows at 1000 - 800 = 200. With
// scroll 100 the edit shows again at 20.
TEST_F(FormSet, PaintDrawsTextFieldsAsPicturesAndPlaceControlsShowsThemInTheBand) {
  TForm host;
  host.SetBounds(0, 0, 300, 300);
  host.Show();
  TEdit& edit = Input("a", "text");
  edit.SetParent(&host);
  forms.Inputs[0]->X = 10;
  forms.Inputs[0]->Y = 120;
  auto submit = std::make_unique<TFormSubmitButton>();
  submit->Bind("go", "Go", std::make_unique<TButton>(), "Go");
  submit->Button->SetParent(&host);
  submit->X = 10;
  submit->Y = 1000;
  TButton& button = *submit->Button;
  forms.AddSubmitButton(std::move(submit));
  auto pick = std::make_unique<TFileSelect>();
  pick->Bind("f", std::make_unique<TEdit>(), nullptr, std::make_unique<TButton>());
  pick->Edit->SetParent(&host);
  pick->Button->SetParent(&host);
  pick->X = 20;
  pick->Y = 150;
  TFileSelect& file = *pick;
  forms.AddFileSelect(std::move(pick));

  auto canvas = FilledBitmap(300, 300, clWhite);
  edit.Show();
  forms.Paint({0, 300, 0, 300, 100}, canvas->Canvas());
  EXPECT_FALSE(edit.Visible());
  EXPECT_EQ(edit.Top(), 20);
  EXPECT_FALSE(SamePixels(*canvas, *FilledBitmap(300, 300, clWhite)));  // its picture
  EXPECT_FALSE(button.Visible());
  EXPECT_TRUE(file.Button->Visible());
  EXPECT_EQ(file.Button->Left(), 20 + file.Edit->Width());
  EXPECT_EQ(file.Button->Top(), 50);

  forms.PlaceControls({0, 300, 0, 300, 800}, canvas->Canvas());
  EXPECT_FALSE(edit.Visible());  // out of the band now
  EXPECT_TRUE(button.Visible());
  EXPECT_EQ(button.Top(), 200);
  forms.PlaceControls({0, 300, 0, 300, 100}, canvas->Canvas());
  EXPECT_TRUE(edit.Visible());
  EXPECT_EQ(edit.Top(), 20);
}
