#pragma once
// The page view as the script commands see it: one narrow role per command
// family. The commands reach the view only through these. Beyond them they
// use the objects the roles name and the application's services: the
// shelves, the sound devices, the screen, the dialogs, the game server's
// holder, the program's end, and the book package and files that a call
// names.
#include <string>

#include "viewer/listrole.h"
#include "viewer/objectrole.h"
#include "viewer/pagerole.h"
#include "viewer/serverrole.h"
#include "viewer/shelfrole.h"
#include "viewer/soundrole.h"
#include "viewer/windowrole.h"

struct CommandRoles {
  PageRole& Page;
  WindowRole& Window;
  ObjectRole& Objects;
  SoundRole& Sounds;
  ListRole& Lists;
  ServerRole& Server;
  ShelfRole& Shelf;
};

// The roles of a host that plays them all.
template <class Host>
CommandRoles RolesOf(Host& View) {
  return {View, View, View, View, View, View, View};
}

// Resolves and runs one external call of a page script (scriptcall.h).
std::string DispatchScriptCall(const CommandRoles& View, const std::string& Name, const std::string& Args);
