#pragma once
// A page view with recording page objects and scene nodes, for the script
// command tests: objects are added straight to the view's lists, calls go
// through the view's external-call entry as the interpreter makes them.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "viewer/fake_scriptobjects.h"
#include "viewer/viewer_harness.h"

class CommandTest : public ViewerTest {
protected:
  template <class Fake, class Interface>
  Fake& Add(std::uint8_t kind, const char* type, const std::string& name, int x = 0, int y = 0) {
    auto fake = std::make_unique<Fake>(name, log, 40, 30);
    Fake& made = *fake;
    auto entry = std::make_unique<TVCLBoard>(kind);
    entry->X = x;
    entry->Y = y;
    entry->Bind(name, "", std::unique_ptr<Interface>(std::move(fake)));
    entry->TypeName = type;
    viewer->Page().Objects().AddItem(std::move(entry));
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
    viewer->Page().Objects().AddItem(std::move(entry));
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
    auto input = std::make_unique<TFormBoardInput>();
    auto board = std::make_unique<FakeBoard>(name + "(form)", log, 40, 30);
    FakeBoard& made = *board;
    input->Bind(name, "", std::move(board));
    viewer->Forms().BoardInputs.push_back(std::move(input));
    return made;
  }
  FakeNode& Node(const std::string& name, const std::string& type = "") {
    auto node = std::make_unique<FakeNode>(name, type, log);
    FakeNode& made = *node;
    parts.scene->AddNode(std::move(node));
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

  std::string Call(const std::string& name, const std::string& args = "") {
    return viewer->ScriptExternalCall(name, args);
  }
  CallLog Take() { return std::exchange(log, {}); }

  CallLog log;
};
