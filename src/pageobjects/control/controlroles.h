#pragma once
// A self-drawn control in the roles of the page's script commands, so that
// a word it serves with the page runs the page's one handler
// (viewer/commands/scriptcall.h); where the control does otherwise, the
// word's entry names the rule. The control plays the roles of its string
// lists, its timers and its text box; every other role is the page's alone
// and missing here: it does nothing, answers nothing, and ends the call
// where it would have to hand over an object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/commandroles.h"

class TSelfControlItem;

class ControlRoles final : public CommandRoles {
public:
  explicit ControlRoles(TSelfControlItem& Control) : control_(Control) {}

  // --- Lists and timers: the control's own ---
  TStringListList* StringLists() override;
  TStringListList& MadeStringLists() override;
  TTimerList* Timers() override;
  // Its ticks run the control's routine that the command names.
  void AddTimer(std::unique_ptr<TSingleTimer> Timer) override;

  // --- The objects: none but the control's own text box ---
  std::string OwnTextBoxText() override;
  bool HasObjects() const override { return false; }
  std::vector<TVCLBoard*> ObjectsNamed(std::string_view) override { return {}; }
  SceneNode* NodeNamed(std::string_view) override { return nullptr; }
  PageBoard* FormBoardNamed(std::string_view) override { return nullptr; }
  void SetObjectsVisible(const std::string&, bool) override {}
  void SetFormInputValue(const std::string&, const std::string&) override {}
  void SetToolGroupPanel(const std::string&) override {}

  // --- The page: none ---
  bool HasText() const override { return false; }
  int FindIdRange(const std::string&, int& Height) override;
  void SetArbiFont(const std::string&, bool) override {}
  void AppendPageText(const std::string&) override {}
  void HandleLink(std::string&) override {}
  void ResetDocument() override {}
  void DocRewrite() override {}
  void Redraw() override {}
  int ViewHeight() const override { return 0; }
  int ScrollY() const override { return 0; }
  void SetScrollY(int) override {}
  bool RequestsWaiting() const override { return false; }
  void SetFollowUp(const std::string&) override {}
  void SetPriorityRequest(const std::string&) override {}

  // --- The book, the script, the window, sounds: none here ---
  std::string PackageName() const override { return {}; }
  void ReadBookMember(const std::string&, TMemoryStream&) override {}
  void LoadResource(const std::string&, TMemoryStream&) override {}
  bool DefinesRoutine(const std::string&) const override { return false; }
  std::string CallRoutine(const std::string&, const std::string&) override { return {}; }
  void SetScriptVariable(const std::string&, const std::string&) override {}
  void Echo(std::string_view) override {}
  void SetPanelEdge(PanelEdge, int) override {}
  void SetPanelVisible(bool) override {}
  void ShowPanelPicture(const TBitmap&) override {}
  void DrawPanelPicture(const TBitmap&) override {}
  void SetMouseDisabled(bool) override {}
  void AddMenuItem(const std::string&) override {}
  bool SendToHost(std::string&) override { return false; }
  ViewMedia& Media() override;
  void PlaySound(const std::string&) override {}
  void PlaySoundThenRun(const std::string&, const std::string&) override {}

  // --- The game server: none ---
  TTreateMessage* GameServer() override { return nullptr; }
  TTreateMessage& MadeGameServer() override;
  TPostBody& ScriptPost() override;
  void SendScriptPost(const std::string&) override {}

  // --- The shelves: none, and no rights ---
  const std::string& ShelfFileName() const override;
  PageRights Rights() const override { return PageRights::None(); }
  void ChooseShelfForBook(const std::string&, int) override {}
  void ChooseShelfForBooks(const std::string&, int) override {}
  void MoveBookToShelf(const std::string&, const std::string&) override {}

private:
  TSelfControlItem& control_;
};
