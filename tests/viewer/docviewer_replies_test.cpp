// Forms and replies: form links, submits, the reply to an upload, finished
// resource downloads, socket errors and appended page text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/pagerights.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/fakes/fakedialogs.h"
#include "script/values/textbudget.h"
#include "support/gif_writer.h"
#include "support/loopback_server.h"
#include "viewer/commands/command_fixture.h"

namespace {

class ReplyTest : public ViewerTest {
protected:
  ReplyTest() {
    settings::Set("socket.connect_timeout_ms", "0");
    settings::Set("socket.idle_timeout_ms", "0");
    server.ServeAs("h:80");
  }
  ~ReplyTest() override { settings::Reset(); }
  // The server answers every whole request with `body` and closes.
  void Answer(const std::string& body) {
    server.OnData = [this, body](int c, const std::string& got) {
      if (got.find("\r\n\r\n") == std::string::npos || (got.starts_with("POST") && !got.ends_with("body"))) return;
      server.Send(c, "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n" + body);
      server.Close(c);
    };
  }

  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  LoopbackServer server;
};

}  // namespace

TEST_F(ReplyTest, FormLinksSetTheFormsAttributes) {
  struct Case {
    const char* text;
    const char* name;
    const char* method;
    const char* host;
    const char* action;
  } cases[] = {
      {"FORM f$post$h.com/cgi/q.asp", "f", "post", "h.com", "/cgi/q.asp"},
      {"FORM $GET$ h/find ", "FORM1000", "GET", "h", "/find"},
      {"FORM g$SEARCH$nohost", "g", "SEARCH", "", "nohost"},
      // A local save keeps its template text whole as its host.
      {"FORM $save$a/b/c", "FORM1001", "save", "a/b/c", "c"},
      // The keyword in any case.
      {"form n$SAVE$x/y/template.txt", "n", "SAVE", "x/y/template.txt", "template.txt"},
  };
  for (const Case& c : cases) {
    std::string msg = c.text;
    viewer->HandleLink(msg);
    EXPECT_EQ(msg, c.name) << c.text;
    EXPECT_EQ(viewer->Forms().FormName, c.name) << c.text;
    EXPECT_EQ(viewer->Forms().Method, c.method) << c.text;
    EXPECT_EQ(viewer->Forms().Host, c.host) << c.text;
    EXPECT_EQ(viewer->Forms().Action, c.action) << c.text;
  }
}

TEST_F(ReplyTest, AQuerySubmitOpensItsLinkAsAFreshDocument) {
  std::string link = "http://h/find?x=1";
  viewer->HandleLink(link);
  viewer->Requests().ClearPending();
  viewer->SubmitForm("***http://h/find?x=1", nullptr);
  EXPECT_EQ(viewer->Requests().Pending(), "SERVERHTTP h/find?x=1");
}

TEST_F(ReplyTest, APostsReplyBecomesThePageWithItsScene) {
  Answer("<SCENE> the scene </SCENE>  the reply page ");
  viewer->Requests().Set("RUNSCRIPT waiting");
  TMemoryStream request("POST /q HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\n\r\nbody");
  viewer->SubmitForm("h/q", &request);
  EXPECT_EQ(viewer->Requests().Pending(), "SUBMIT 1");
  ASSERT_TRUE(SpinUntil([&] { return viewer->PageSource().find("reply page") != std::string::npos; }));
  EXPECT_EQ(server.Received(0), "POST /q HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\n\r\nbody");
  EXPECT_NE(std::find(parts.sceneLog.begin(), parts.sceneLog.end(), "load the scene"), parts.sceneLog.end());
  clock.Advance(5);
  EXPECT_TRUE(viewer->Requests().Pending().empty());

  TMemoryStream empty;
  viewer->HTTPDataReceived(0, "SEND x", empty);
  viewer->HTTPDataReceived(0, "OTHER", request);
  EXPECT_NE(viewer->PageSource().find("reply page"), std::string::npos);
}

TEST_F(ReplyTest, SocketErrorsAreAnEventWhenThePageHandlesThem) {
  std::string notice = "MSG NETMSG ERR 10061 no connection";
  viewer->HTTPStatus(notice);
  EXPECT_EQ(host, std::vector<std::string>{"NETMSG no connection"});

  host.clear();
  viewer->StartLoad(":<SCRIPT>procedure OnSocketError(s: string); begin end;</SCRIPT>page");
  host.clear();
  notice = "MSG NETMSG ERR 10061 no connection";
  viewer->HTTPStatus(notice);
  EXPECT_TRUE(host.empty());
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT OnSocketError(%10061%)");

  notice = "MSG NETMSG 2 waiting";
  viewer->HTTPStatus(notice);
  EXPECT_EQ(host, std::vector<std::string>{"NETMSG 2 waiting"});
}

// Two pieces of work post before either reply arrives. Each post's reply,
// and the event its failure raises, runs on the account of the work that
// posted it, whichever answers first; the view then holds neither account.
// The event of a post that a call from another page made has no more than
// that call's rights.
class TwoPostsTest : public ReplyTest {
protected:
  static constexpr const char* kPosts[] = {"first", "second"};

  TwoPostsTest() {
    // The server holds each whole post until the test answers it.
    server.OnData = [this](int c, const std::string& got) {
      for (const char* body : kPosts)
        if (got.ends_with(body)) held[body] = c;
    };
  }

  // Each post from a piece of work of its own; true once the server holds both.
  bool PostTwice(const std::string& page) {
    held.clear();
    viewer->StartLoad(page);
    for (const char* body : kPosts) {
      work[body] = std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 1000000, 0,
                                                         limits::ReaderShares::Fallback());
      const limits::AccountScope posting(work[body]);
      // The first post is a call's that another page sent.
      const SentRights sent(body == kPosts[0] ? std::optional(PageRights::None()) : std::nullopt);
      TMemoryStream request(std::string("POST /q HTTP/1.0\r\n\r\n") + body);
      viewer->SubmitForm("h/q", &request);
    }
    return SpinUntil([&] { return held.size() == 2; });
  }

  std::map<std::string, int> held;
  std::map<std::string, limits::AccountRef> work;
};

TEST_F(TwoPostsTest, EachReplyRunsOnTheAccountOfTheWorkThatPostedIt) {
  for (const std::vector<std::string>& order : {std::vector<std::string>{"first", "second"}, {"second", "first"}}) {
    SCOPED_TRACE(order.front() + " answered first");
    ASSERT_TRUE(PostTwice(":page"));
    for (const std::string& body : order) {
      const std::string& other = body == "first" ? "second" : "first";
      const std::int64_t ownSteps = work[body]->Steps.spent, otherSteps = work[other]->Steps.spent;
      const std::string page = "<SCRIPT>var n: integer;</SCRIPT><SCRIPT>begin n := 1; end;</SCRIPT>reply " + body;
      server.Send(held[body], "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(page.size()) + "\r\n\r\n" + page);
      server.Close(held[body]);
      ASSERT_TRUE(SpinUntil([&] { return viewer->PageSource().find("reply " + body) != std::string::npos; }));
      EXPECT_GT(work[body]->Steps.spent, ownSteps) << body;
      EXPECT_EQ(work[other]->Steps.spent, otherSteps) << body;
    }
    EXPECT_EQ(viewer->UploadAccounts(), 0u);
  }
}

TEST_F(TwoPostsTest, EachFailedPostsEventRunsOnTheAccountOfTheWorkThatPostedIt) {
  const std::string event = "RUNSCRIPT OnSocketError(%10057%)";
  for (const std::vector<std::string>& order : {std::vector<std::string>{"first", "second"}, {"second", "first"}}) {
    SCOPED_TRACE(order.front() + " failed first");
    ASSERT_TRUE(PostTwice(":<SCRIPT>procedure OnSocketError(s: string); begin end;</SCRIPT>page"));
    for (const std::string& body : order) {
      viewer->Requests().ClearPending();
      viewer->Requests().ClearWaiting();
      viewer->Requests().Stop();
      // Closed without a word: the post fails.
      server.Close(held[body]);
      ASSERT_TRUE(SpinUntil([&] { return viewer->Requests().Pending() == event; }));
      EXPECT_EQ(viewer->Requests().PendingAccount().get(), work[body].get()) << body;
      EXPECT_EQ(viewer->Requests().PendingSender(),
                body == kPosts[0] ? std::optional(PageRights::None()) : std::nullopt)
          << body;
    }
    EXPECT_EQ(viewer->UploadAccounts(), 0u);
  }
}

TEST_F(ReplyTest, AFinishedPictureReloadsTheObjectsThatShowIt) {
  std::string gif = GifBytes(3, 2, {clBlack, clWhite}, {{{0, 1, 0, 1, 0, 1}}});
  Answer(gif);
  viewer->StartLoad(":page");
  // A name with a ";" finds its entry all the same.
  const std::string name = "http://h/pics/a;b.gif";
  auto entry = std::make_unique<TVCLBoard>(vkGifImage);
  entry->TypeName = kTypeGifImage;
  entry->Bind("G", name, std::make_unique<TGIFImage>());
  TGIFImage* picture = entry->Gif();
  viewer->Page().Objects().AddItem(std::move(entry));
  TMemoryStream nothing;
  viewer->LoadResource(name, nothing);
  viewer->LoadResource(name, nothing);
  EXPECT_EQ(nothing.Size(), 0);
  ASSERT_TRUE(SpinUntil([&] { return picture->Width() == 3; }));
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_NE(viewer->Cache().FileOf(name), ResourceCache::kPending);
  viewer->LoadResource(name, nothing);
  EXPECT_EQ(nothing.Bytes(), gif);
}

// A picture that a page's script names is asked of a server and arrives
// later, and the page is laid out again, its scripts with it: that is still
// the work that laid the page out, on its account, so that a page whose
// scripts name a new picture at every layout ends with its budget instead
// of getting a fresh one with each arrival.
TEST_F(ReplyTest, APicturesArrivalLaysThePageOutOnTheAccountOfTheWorkThatLaidItOut) {
  settings::Set(limits::kWorkStepsSetting, "1000");
  Answer(GifBytes(3, 2, {clBlack, clWhite}, {{{0, 1, 0, 1, 0, 1}}}));
  viewer->StartLoad(
      ":<SCRIPT>var s: string;</SCRIPT><SCRIPT>begin "
      "s := \"<IMG SRC=&quot;http://h/p\" + INTTOSTR(RANDOM(1000000000)) + \".gif&quot;>\"; ECHO(s); "
      "end;</SCRIPT>page");
  EXPECT_FALSE(SpinUntil([&] { return server.Connections() > 40; }, 1500));
  EXPECT_GE(server.Connections(), 2);
}

// Everything that waits for one resource, with fakes: the first board input
// of the forms, every page object by its type word (a drawing is left
// alone), the first scene picture of that source.
TEST_F(ViewCommandTest, AFinishedDownloadRefreshesWhatWaitsForIt) {
  viewer->StartLoad(":page");
  const std::string name = "res/Unit.bin";
  FormBoard("f1");
  FormBoard("f2");
  for (auto& input : viewer->Forms().BoardInputs) input->ResourceName = "RES/UNIT.BIN";
  Board("b");
  Control("c");
  Control("other");
  Shape("s");
  for (int i = 0; i < viewer->Page().Objects().Count(); ++i)
    viewer->Page().Objects().Items(i).ResourceName =
        viewer->Page().Objects().Items(i).Name == "other" ? "res/other.bin" : name;
  Node("control", kTypeSelfControl).source = name;
  Node("elsewhere", kTypeGifImage).source = "res/other.gif";
  Node("picture", kTypeGifImage).source = "RES/unit.BIN";
  Node("again", kTypeGifImage).source = name;

  std::string file = viewer->Cache().NewFileName();
  viewer->Cache().Add(name, file, true);
  WriteFileBytes(ResourceCache::PathOf(file), "BYTES");
  std::string notice = name + ";" + Path("cache\\") + file;
  parts.sceneLog.clear();
  viewer->HTTPStatus(notice);

  EXPECT_EQ(viewer->Cache().FileOf(name), file);
  // Then the page is laid out again and repainted.
  auto loads = [](const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const std::string& call : log)
      if (call.find("load") != std::string::npos || call.find("unit") != std::string::npos) kept.push_back(call);
    return kept;
  };
  EXPECT_EQ(loads(Take()), (CallLog{"f1(form) load BYTES", "b load BYTES", "c unit BYTES"}));
  EXPECT_EQ(loads(parts.sceneLog), std::vector<std::string>{"reload 2"});
}

TEST_F(ReplyTest, DownloaderNoticesWithNothingUnderWay) {
  std::string finished = "FINISHED!";
  viewer->Downloads().Status(finished);
  EXPECT_TRUE(host.empty());
  EXPECT_TRUE(viewer->Requests().Pending().empty());
  std::string ftp = "FTP x";
  viewer->Downloads().Status(ftp);
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
  std::string error = "ERROR <B>no</B> such book";
  viewer->Downloads().Status(error);
  EXPECT_EQ(viewer->Page().Content().Count(), 1);
  std::string progress = "progress";
  viewer->Downloads().Status(progress);
  EXPECT_EQ(host, std::vector<std::string>{"progress"});
}

TEST_F(ReplyTest, AppendedTextIsFollowedOnlyFromNearTheEnd) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line<BR>";
  viewer->StartLoad(":" + lines);
  int height = viewer->Page().Content().ContentHeight;
  ASSERT_GT(height, kHeight);
  viewer->SetScrollY(0);
  viewer->AppendPageText("more");
  EXPECT_EQ(viewer->ScrollY(), 0);
  EXPECT_EQ(viewer->Page().Content().Count(), 2);

  // At the end: still within reach of the end once the text has grown.
  viewer->SetScrollY(viewer->Page().Content().ContentHeight - kHeight);
  viewer->AppendPageText("more<BR>more");
  EXPECT_EQ(viewer->ScrollY(), viewer->Page().Content().ContentHeight - kHeight + 20);
}

namespace {

// Made before the views, which give their bytes back to it.
struct SmallTextBudget {
  TextBudget budget{1 << 20};
  ScopedService<TextBudget> installed{budget};
};

class LeasedReplyTest : public SmallTextBudget, public ReplyTest {};

// Appends a text of many small runs until the script is stopped; N counts
// the texts added.
constexpr const char* kAppendingPage =
    ":<SCRIPT>var n: integer; s: string;</SCRIPT>"
    "<SCRIPT>procedure Fill; begin s := \"<B>x</B> \"; while length(s) < 2000 do begin s := s + s; end; "
    "while n < 100 do begin ADDSTR(s); n := n + 1; end; end;</SCRIPT>page";

}  // namespace

// The page's appended text and its layout come out of the one text budget
// of every view: a script appending in a loop is stopped once the next
// text would pass it, that text is not added, and a second window gets
// only what is left.
TEST_F(LeasedReplyTest, AppendedTextStopsTheScriptAtTheOneBudget) {
  viewer->StartLoad(kAppendingPage);
  viewer->RunScriptCall("Fill");
  const int first = std::stoi(Var("N"));
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 100);
  EXPECT_EQ(viewer->Page().Content().Count(), first + 1);
  EXPECT_LE(budget.Held(), budget.Limit());

  TestViewer second;
  second.SetParent(&form);
  second.SetBounds(0, 0, kWidth, kHeight);
  second.StartLoad(kAppendingPage);
  second.RunScriptCall("Fill");
  EXPECT_LT(std::stoi(second.GetScriptVariable("N")), 2);
  EXPECT_LE(budget.Held(), budget.Limit());
}

// Each upload's job keeps a copy of its request until the reply: a page
// posting again and again to a server that never answers is refused once
// the copies would pass the budget.
TEST_F(LeasedReplyTest, UploadsHoldTheirRequestsInTheBudget) {
  viewer->StartLoad(":page");
  ASSERT_NO_THROW(viewer->ScriptExternalCall("ADDVALUETOPOST", "\"a\",\"" + std::string(200 << 10, 'a') + "\","));
  int posts = 0;
  try {
    for (; posts < 100; ++posts) viewer->ScriptExternalCall("POST", "\"h\",\"/p.asp\",");
  } catch (const EConvertError&) {
  }
  EXPECT_LT(posts, 6);
  EXPECT_LE(budget.Held(), budget.Limit());
}
