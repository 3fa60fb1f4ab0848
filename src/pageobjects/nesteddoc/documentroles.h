#pragma once
// A nested document in the roles of the page's script commands, so that a
// word it serves with the page runs the page's one handler
// (viewer/commands/scriptcall.h); where the document does otherwise, the
// word's entry names the rule. The roles it plays answer from the
// document; those of the page alone (the window, the shelves, the game
// server, the media) are missing, as for every guest (viewer/guestroles.h),
// and so are lists and timers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/guestroles.h"

class TBMPDOC;

class DocumentRoles final : public GuestRoles {
public:
  explicit DocumentRoles(TBMPDOC& Doc) : GuestRoles("a nested document"), doc_(Doc) {}

  // --- The page: the document's flow and requests ---
  bool HasText() const override;
  int FindIdRange(const std::string& Id, int& Height) override;
  void SetArbiFont(const std::string&, bool) override {}
  void AppendPageText(const std::string&) override {}
  // A link's text goes to the document's owner as it stands.
  void HandleLink(std::string& Msg) override;
  void ResetDocument() override {}
  void DocRewrite() override {}
  void Redraw() override;
  int ViewHeight() const override;
  int ScrollY() const override;
  void SetScrollY(int) override {}
  bool RequestsWaiting() const override;
  // Queued behind what waits, so that no call is lost to it.
  void SetFollowUp(const std::string& Request) override;
  void SetPriorityRequest(const std::string& Request) override;

  // --- The book ---
  std::string PackageName() const override;
  PageRights ReadBookMember(const std::string& Member, TMemoryStream& Stream) override;
  PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) override;

  // --- The script: a document's echoed texts each begin with a blank ---
  bool DefinesRoutine(const std::string& Name) const override;
  std::string CallRoutine(const std::string& Name, const std::string& Args) override;
  void SetScriptVariable(const std::string& Name, const std::string& Value) override;
  void Echo(std::string_view Text) override;

  // --- The objects: the flow's objects and the scene's nodes ---
  bool HasObjects() const override;
  std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name) override;
  SceneNode* NodeNamed(std::string_view Name) override;
  PageBoard* FormBoardNamed(std::string_view) override { return nullptr; }
  void SetObjectsVisible(const std::string&, bool) override {}
  void SetFormInputValue(const std::string&, const std::string&) override {}
  void SetToolGroupPanel(const std::string&) override {}

  // --- Sounds ---
  void PlaySound(const std::string& Sound) override;
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override;

  // --- Lists and timers: none ---
  TStringListList* StringLists() override { return nullptr; }
  TStringListList& MadeStringLists() override;
  TTimerList* Timers() override { return nullptr; }
  void AddTimer(std::unique_ptr<TSingleTimer>) override {}

private:
  TBMPDOC& doc_;
};
