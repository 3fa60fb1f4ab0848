#pragma once
// A self-drawn control in the roles of the page's script commands, so that
// a word it serves with the page runs the page's one handler
// (viewer/commands/scriptcall.h); where the control does otherwise, the
// word's entry names the rule. The control plays the roles of its string
// lists, its timers and its text box; every other role is the page's alone
// and missing here, as for every guest (viewer/guestroles.h): it does
// nothing, answers nothing, and ends the call where it would have to hand
// over an object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/guestroles.h"

class TSelfControlItem;

class ControlRoles final : public GuestRoles {
public:
  explicit ControlRoles(TSelfControlItem& Control) : GuestRoles("a self-drawn control"), control_(Control) {}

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

  // --- The book, the script, sounds: none here ---
  std::string PackageName() const override { return {}; }
  PageRights ReadBookMember(const std::string&, TMemoryStream&) override { return PageRights::None(); }
  PageRights LoadResource(const std::string&, TMemoryStream&) override { return PageRights::None(); }
  bool DefinesRoutine(const std::string&) const override { return false; }
  std::string CallRoutine(const std::string&, const std::string&) override { return {}; }
  void SetScriptVariable(const std::string&, const std::string&) override {}
  void Echo(std::string_view) override {}
  void PlaySound(const std::string&) override {}
  void PlaySoundThenRun(const std::string&, const std::string&) override {}

private:
  TSelfControlItem& control_;
};
