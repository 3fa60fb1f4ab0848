#pragma once
// The script command tests: recording page objects, form boards and scene
// nodes added by name to a page, and calls made as the interpreter makes
// them. CommandTest runs the commands against the fake host, without a
// window, under a fake clock; ViewCommandTest against a page view on a
// shown window, for the view's tests of what it does with a command.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "fake_commandhost.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "viewer/fake_scriptobjects.h"
#include "viewer/objects/formfields.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/viewer_harness.h"

// Makes the recording objects and hands each to the fixture's page.
class ObjectMaker {
public:
  virtual ~ObjectMaker() = default;

protected:
  virtual void AddEntry(std::unique_ptr<TVCLBoard> entry) = 0;
  virtual void AddFormBoard(const std::string& name, std::unique_ptr<PageBoard> board) = 0;
  virtual void AddNode(std::unique_ptr<SceneNode> node) = 0;

  template <class Fake, class Interface>
  Fake& Add(std::uint8_t kind, const char* type, const std::string& name, int x = 0, int y = 0) {
    auto fake = std::make_unique<Fake>(name, log, 40, 30);
    Fake& made = *fake;
    auto entry = std::make_unique<TVCLBoard>(kind);
    entry->X = x;
    entry->Y = y;
    entry->Bind(name, "", std::unique_ptr<Interface>(std::move(fake)));
    entry->TypeName = type;
    AddEntry(std::move(entry));
    return made;
  }
  FakeBoard& Board(const std::string& name) { return Add<FakeBoard, PageBoard>(vkBoard, kTypeBoard, name); }
  ScriptedControl& Control(const std::string& name) {
    return Add<ScriptedControl, SelfDrawnControl>(vkSelfControl, kTypeSelfControl, name);
  }
  ScriptedShape& Shape(const std::string& name) { return Add<ScriptedShape, VectorShape>(vkShape, kTypeShape, name); }
  // A window control of a kind: a grid, a memo or an edit.
  template <class Window>
  Window& WindowEntry(std::uint8_t kind, const char* type, const std::string& name, std::unique_ptr<Window> made) {
    Window& window = *made;
    auto entry = std::make_unique<TVCLBoard>(kind);
    entry->Bind(name, "", std::unique_ptr<TWinControl>(std::move(made)));
    entry->TypeName = type;
    AddEntry(std::move(entry));
    return window;
  }
  FakeGrid& Grid(const std::string& name) {
    return WindowEntry(vkGrid, kTypeGrid, name, std::make_unique<FakeGrid>(name, log));
  }
  TCustomMemo& Memo(const std::string& name) {
    return WindowEntry(vkMemo, kTypeMemo, name, std::make_unique<TCustomMemo>());
  }
  TEdit& Edit(const std::string& name) { return WindowEntry(vkEdit, kTypeEdit, name, std::make_unique<TEdit>()); }
  FakeBoard& FormBoard(const std::string& name) {
    auto board = std::make_unique<FakeBoard>(name + "(form)", log, 40, 30);
    FakeBoard& made = *board;
    AddFormBoard(name, std::move(board));
    return made;
  }
  FakeNode& Node(const std::string& name, const std::string& type = "") {
    auto node = std::make_unique<FakeNode>(name, type, log);
    FakeNode& made = *node;
    AddNode(std::move(node));
    return made;
  }
  ScriptedControl& NodeControl(const std::string& name) {
    FakeNode& node = Node(name, kTypeSelfControl);
    node.control = std::make_unique<ScriptedControl>(name + "(scene)", log, 40, 30);
    return *node.control;
  }
  ScriptedShape& NodeShape(const std::string& name) {
    FakeNode& node = Node(name, kTypeShape);
    node.shape = std::make_unique<ScriptedShape>(name + "(scene)", log, 40, 30);
    return *node.shape;
  }

  CallLog Take() { return std::exchange(log, {}); }

  CallLog log;
};

class CommandTest : public ::testing::Test, public ObjectMaker {
protected:
  std::string Call(const std::string& name, const std::string& args = "") {
    return DispatchScriptCall(view, name, args);
  }
  void AddEntry(std::unique_ptr<TVCLBoard> entry) override { view.objects.push_back(std::move(entry)); }
  void AddFormBoard(const std::string& name, std::unique_ptr<PageBoard> board) override {
    view.formBoards.emplace_back(name, std::move(board));
  }
  void AddNode(std::unique_ptr<SceneNode> node) override { view.nodes.push_back(std::move(node)); }

  // Before the view, whose timers outlive the test's body.
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  FakeCommandHost view{log};
};

class ViewCommandTest : public ViewerTest, public ObjectMaker {
protected:
  std::string Call(const std::string& name, const std::string& args = "") {
    return viewer->ScriptExternalCall(name, args);
  }
  void AddEntry(std::unique_ptr<TVCLBoard> entry) override { viewer->Page().Objects().AddItem(std::move(entry)); }
  void AddFormBoard(const std::string& name, std::unique_ptr<PageBoard> board) override {
    auto input = std::make_unique<TFormBoardInput>();
    input->Bind(name, "", std::move(board));
    viewer->Forms().BoardInputs.push_back(std::move(input));
  }
  void AddNode(std::unique_ptr<SceneNode> node) override { parts.scene->AddNode(std::move(node)); }
};
