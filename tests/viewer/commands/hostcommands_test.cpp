// The commands that the host window answers, and those on the reader's
// program: messages sent, answers read back, the update request, the
// program's end and the book's label.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "viewer/fake_pageobjects.h"

using HostCommands = CommandTest;

TEST_F(HostCommands, MessagesCarryTheirArgumentOrOnlyTheirWord) {
  struct Case {
    const char* word;
    const char* args;
    const char* message;
  } cases[] = {
      {"ANIMATEWIDTH", "\" 120 \",", "____ANIMATE____WIDTH 120"},
      {"ANIMATETOP", "\"8\",", "____ANIMATE____TOP 8"},
      {"LOADANIMATE", "\"a.gif\",", "____ANIMATE____FILENAME a.gif"},
      {"ANIMATESTART", "\"ignored\",", "____ANIMATE____START"},
      {"ANIMATEPAUSE", "", "____ANIMATE____SUSPEND"},
      {"ANIMATECONTINUE", "", "____ANIMATE____RESUME"},
      {"ANIMATEHIDE", "", "____ANIMATE____HIDE"},
      {"SAVESTRINGTOGLDATA", "\"k v\",", "____SAVESTRINGTOGLDATA____k v"},
      {"SAVEGLDATATOFILE", "\"g.dat\",", "____SAVEGLDATATOFILE____g.dat"},
      {"SETOPTION", "\"volume\",\"80\",", "____SETOPTION____volume_80"},
      {"SETOPTION", "\"note\",\" a, b \",", "____SETOPTION____note_a, b"},
      {"CLEAROPTION", "", "____CLEAROPTION____"},
  };
  // Each command returns an empty result and sends exactly one message to the host. The argument
  // is trimmed, so " 120 " is sent as 120. ANIMATESTART drops its argument. SETOPTION joins name
  // and value with "_" and keeps the comma inside the trimmed value.
  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.word, c.args), "") << c.word;
    EXPECT_EQ(Take(), CallLog{std::string("view send ") + c.message}) << c.word;
  }
  // The archive name comes from the open book, so with no package name no message is sent.
  Call("PREPAREANIMATE");
  EXPECT_TRUE(Take().empty()) << "no book is open";
  view.package = "data\\b.zvk";
  Call("PREPAREANIMATE");
  EXPECT_EQ(Take(), CallLog{"view send ____ANIMATE____ARCHIVENAME data\\b.zvk"});
}

TEST_F(HostCommands, QuestionsGetTheTextTheHostLeft) {
  view.hostWindow = [](std::string& msg) {
    if (msg == "____GETOPTION____volume_") msg = "80";
    if (msg == "____SDIWINDOW____w_") msg = "say \"1\"";
  };
  EXPECT_EQ(Call("GETOPTION", "\"volume\","), "\"80\"");
  // A host that leaves the message as it was makes the question itself the answer, quoted.
  EXPECT_EQ(Call("GETOPTION", "\"other\","), "\"____GETOPTION____other_\"");
  EXPECT_EQ(Call("CHECKSDIEXISTS", "\"w\","), "\"say &quot1&quot\"");
  // Without a host SendToHost reports failure, and the questions then answer a bare empty result
  // instead of a quoted one.
  view.hostWindow = nullptr;
  EXPECT_EQ(Call("GETOPTION", "\"volume\","), "");
  EXPECT_EQ(Call("CHECKSDIEXISTS", "\"w\","), "");
  EXPECT_EQ(Call("SETOPTION", "\"volume\",\"1\","), "");
}

TEST_F(HostCommands, TerminateEndsTheProgramOnlyInCapitals) {
  int ended = 0;
  ScopedTerminateAction end([&] { ++ended; });
  // The word in lower case is no command, so the terminate action is not run.
  Call("terminate");
  EXPECT_EQ(ended, 0);
  Call("TERMINATE");
  EXPECT_EQ(ended, 1);
}

TEST_F(HostCommands, WriteLabelChangesOnlyTheLabelsFirstBytes) {
  const std::string label = "VR:0123456789 rest of the label";
  TempFolder folder;
  const std::string book = (folder.path() / "b.zvk").string();
  WriteBook(book, {{"index.txt", "page"}}, 3, label);
  Call("WRITELABEL", "\"VR:AB\",");  // no book open: nothing
  view.package = book;
  // The argument is trimmed to VR:AB, whose five bytes replace the label's first five. VR:01
  // becomes VR:AB, and 23456789 onward stays as it was.
  Call("WRITELABEL", "\" VR:AB \",");
  TZIPPackage package(true);
  package.Open(book);
  EXPECT_EQ(package.ReadLabel().substr(0, label.size()), "VR:AB23456789 rest of the label");
  EXPECT_EQ(package.IndexOf("index.txt"), 0) << "the members stay readable";
}
