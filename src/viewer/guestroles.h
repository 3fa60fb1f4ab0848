#pragma once
// The roles of the page's script commands that only the page view plays,
// for a host that serves some of the page's words through the page's
// handlers (a self-drawn control, a nested document): it has no window of
// its own, no game server or posts, no shelves and no rights, and no media
// player. These do nothing and answer nothing; one that would have to hand
// over an object ends the call. The host plays the other roles itself.
#include <string>

#include "viewer/commandroles.h"

class GuestRoles : public CommandRoles {
public:
  // `Host` names the host in the message of a call that must end.
  explicit GuestRoles(const char* Host) : host_(Host) {}

  // --- The window: none ---
  void SetPanelEdge(PanelEdge, int) override {}
  void SetPanelVisible(bool) override {}
  void ShowPanelPicture(const TBitmap&) override {}
  void DrawPanelPicture(const TBitmap&) override {}
  void SetMouseDisabled(bool) override {}
  void AddMenuItem(const std::string&) override {}
  bool SendToHost(std::string&) override { return false; }

  // --- The media player: none ---
  ViewMedia& Media() override;

  // --- The game server and posts: none ---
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

protected:
  // Ends the call: the host has no such object to hand over.
  [[noreturn]] void Missing(const char* What) const;

private:
  const char* host_;
};
