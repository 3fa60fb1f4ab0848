#pragma once
// The page view as the script commands see it through their roles, without
// a window: page objects, scene nodes and form boards that tests add, a
// page text of marked paragraphs, a book of members, the page's resources,
// routines and variables, and every operation that changes the view
// written into the shared call log as "view ...". The objects the commands
// work on are the real ones: the sound and pen devices (drawing on a
// bitmap; the player is there when the sound library markers are), the
// call after a sound, the string lists, the timers, the POST request and
// the game server's client. What the view does with them in turn - a call
// after a sound or a timer's request, the server's lines - goes into the
// log too.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "platform/bitmap.h"
#include "viewer/commandroles.h"
#include "viewer/fake_pageobjects.h"
#include "viewer/media/soundthenrun.h"
#include "viewer/media/viewmedia.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/vclboard.h"
#include "viewer/requests/postbody.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

class FakeCommandHost : public CommandRoles {
public:
  explicit FakeCommandHost(CallLog& log) : log_(log) {
    soundDelay.OnRun = [this](const std::string& call) { Note("run " + call); };
    MakeMedia();
  }

  // The sound and pen devices made afresh, as a view made now has them.
  void MakeMedia() {
    media = std::make_unique<ViewMedia>(canvas.Canvas());
    media->OnLoadResource = [this](const std::string& name, TMemoryStream& stream) { Fill(resources, name, stream); };
    media->OnRecorderDone = [this](std::string& msg) { Note("recorder " + msg); };
  }

  // --- What tests set up and read back ---
  std::vector<std::unique_ptr<TVCLBoard>> objects;
  std::vector<std::unique_ptr<SceneNode>> nodes;
  std::vector<std::pair<std::string, std::unique_ptr<PageBoard>>> formBoards;
  // Marked paragraphs by id, compared without regard to case: top and
  // height. The page has text when it has any.
  std::map<std::string, std::pair<int, int>> paragraphs;
  int scrollY = 0;
  int viewHeight = 200;
  bool requestsWaiting = false;
  std::string followUp;
  // The page's routines and what each returns; one that returns "!"
  // raises instead.
  std::map<std::string, std::string> routines;
  std::map<std::string, std::string> variables;
  std::string package;
  std::string shelfFile;
  PageRights rights = PageRights::None();
  // The open book's members and the page's resources, by name without
  // regard to case.
  std::map<std::string, std::string> members;
  std::map<std::string, std::string> resources;
  // Answers what the view gives the host window; none: no host listens.
  std::function<void(std::string&)> hostWindow;

  TBitmap canvas;
  std::unique_ptr<ViewMedia> media;
  SoundThenRun soundDelay;
  TPostBody post;
  std::unique_ptr<TTimerList> timers;
  std::unique_ptr<TStringListList> lists;
  std::unique_ptr<TTreateMessage> gameServer;

  // --- ObjectRole ---
  bool HasObjects() const override { return !objects.empty(); }
  std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name) override {
    std::vector<TVCLBoard*> named;
    for (const auto& entry : objects)
      if (gbk::equalsNoCase(entry->Name, Name)) named.push_back(entry.get());
    return named;
  }
  SceneNode* NodeNamed(std::string_view Name) override {
    for (const auto& node : nodes)
      if (gbk::equalsNoCase(node->Name(), Name)) return node.get();
    return nullptr;
  }
  PageBoard* FormBoardNamed(std::string_view Name) override {
    for (const auto& [name, board] : formBoards)
      if (gbk::equalsNoCase(name, Name)) return board.get();
    return nullptr;
  }
  void SetObjectsVisible(const std::string& Names, bool Visible) override {
    Note((Visible ? "show " : "hide ") + Names);
  }
  void SetFormInputValue(const std::string& Name, const std::string& Value) override {
    Note("input " + Name + " = " + Value);
  }
  void SetToolGroupPanel(const std::string& Definition) override { Note("tool panel " + Definition); }

  // --- PageRole ---
  bool HasText() const override { return !paragraphs.empty(); }
  int FindIdRange(const std::string& Id, int& Height) override {
    for (const auto& [id, range] : paragraphs)
      if (gbk::equalsNoCase(id, Id)) {
        Height = range.second;
        return range.first;
      }
    return 0;
  }
  void SetArbiFont(const std::string& Name, bool On) override { Note("font " + Name + (On ? " on" : " off")); }
  void HandleLink(std::string& Msg) override { Note("link " + Msg); }
  void ResetDocument() override { Note("reset"); }
  void DocRewrite() override { Note("rewrite"); }
  void AppendPageText(const std::string& Text) override { Note("append " + Text); }
  void Redraw() override { Note("redraw"); }
  int ViewHeight() const override { return viewHeight; }
  int ScrollY() const override { return scrollY; }
  void SetScrollY(int Position) override { scrollY = Position; }
  bool RequestsWaiting() const override { return requestsWaiting; }
  void SetFollowUp(const std::string& Request) override { followUp = Request; }
  void SetPriorityRequest(const std::string& Request) override { Note("first " + Request); }

  // --- BookRole ---
  std::string PackageName() const override { return package; }
  PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) override {
    Fill(resources, Name, Stream);
    return PageRights::None();
  }
  PageRights ReadBookMember(const std::string& Member, TMemoryStream& Stream) override {
    Fill(members, Member, Stream);
    return PageRights::None();
  }

  // --- ScriptRole ---
  bool DefinesRoutine(const std::string& Name) const override { return routines.contains(Name); }
  std::string CallRoutine(const std::string& Name, const std::string& Args) override {
    Note("routine " + Name + "(" + Args + ")");
    const std::string& result = routines.at(Name);
    if (result == "!") throw EConvertError("routine failed");
    return result;
  }
  void SetScriptVariable(const std::string& Name, const std::string& Value) override { variables[Name] = Value; }
  void Echo(std::string_view Text) override { Note("echo " + std::string(Text)); }

  // --- WindowRole ---
  void SetPanelEdge(PanelEdge Edge, int Value) override {
    static constexpr const char* kEdges[] = {"left", "top", "width", "height"};
    Note(std::string("panel ") + kEdges[static_cast<int>(Edge)] + " " + IntToStr(Value));
  }
  void SetPanelVisible(bool Visible) override { Note(Visible ? "panel shown" : "panel hidden"); }
  void ShowPanelPicture(const TBitmap&) override { Note("panel picture"); }
  void DrawPanelPicture(const TBitmap&) override { Note("panel drawing"); }
  void SetMouseDisabled(bool Disabled) override { Note(Disabled ? "mouse off" : "mouse on"); }
  void AddMenuItem(const std::string& Caption) override { Note("menu " + Caption); }
  bool SendToHost(std::string& Msg) override {
    Note("send " + Msg);
    if (!hostWindow) return false;
    hostWindow(Msg);
    return true;
  }

  // --- ShelfRole ---
  const std::string& ShelfFileName() const override { return shelfFile; }
  PageRights Rights() const override { return rights; }
  void ChooseShelfForBook(const std::string& Record, int ID) override {
    Note("shelf for " + Record + " " + IntToStr(ID));
  }
  void ChooseShelfForBooks(const std::string& IDs, int FirstID) override {
    Note("shelf for books " + IDs + " " + IntToStr(FirstID));
  }
  void MoveBookToShelf(const std::string& Record, const std::string& Shelf) override {
    Note("move " + Record + " to " + Shelf);
  }

  // --- SoundRole ---
  ViewMedia& Media() override { return *media; }
  void PlaySound(const std::string& Sound) override { media->PlaySound(Sound, soundDelay); }
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override {
    media->PlaySoundThenRun(Sound, Call, soundDelay);
  }

  // --- ServerRole ---
  TPostBody& ScriptPost() override { return post; }
  void SendScriptPost(const std::string& Target) override { Note("post to " + Target); }
  TTreateMessage* GameServer() override { return gameServer.get(); }
  TTreateMessage& MadeGameServer() override {
    if (gameServer) return *gameServer;
    gameServer = std::make_unique<TTreateMessage>();
    gameServer->OnLineOut = [this](int code, const std::string& text) {
      Note("server line " + IntToStr(code) + " " + text);
    };
    Current<TGlobalRefrence>().MakeCurrent(*gameServer);
    return *gameServer;
  }

  // --- ListRole ---
  TTimerList* Timers() override { return timers.get(); }
  void AddTimer(std::unique_ptr<TSingleTimer> Timer) override {
    Timer->OnCommand = [this](std::string& command) {
      if (std::optional<std::string> request = TimerRequest(command)) Note("request " + *request);
    };
    if (!timers) timers = std::make_unique<TTimerList>();
    timers->AddTimer(std::move(Timer));
  }
  TStringListList* StringLists() override { return lists.get(); }
  TStringListList& MadeStringLists() override {
    if (!lists) {
      lists = std::make_unique<TStringListList>();
      lists->OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                         std::uint8_t) {
        if (!stream) stream = std::make_unique<TMemoryStream>();
        Fill(members, name, *stream);
      };
    }
    return *lists;
  }

private:
  void Note(const std::string& what) { log_.push_back("view " + what); }
  // Names compare without regard to case, as the reader's files do.
  static void Fill(const std::map<std::string, std::string>& from, const std::string& name, TMemoryStream& stream) {
    for (const auto& [key, bytes] : from)
      if (gbk::equalsNoCase(key, name)) {
        stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        break;
      }
    stream.SetPosition(0);
  }

  CallLog& log_;
};
