#pragma once
// The page view as the script commands see it: one narrow role per command
// family. The commands reach the view only through these. Beyond them they
// use the objects the roles name and the application's services: the
// shelves, the sound devices, the screen, the dialogs, the game server's
// holder, the program's end, and the book package and files that a call
// names.
#include <string>

#include "viewer/bookrole.h"
#include "viewer/listrole.h"
#include "viewer/objectrole.h"
#include "viewer/pagerole.h"
#include "viewer/scriptrole.h"
#include "viewer/serverrole.h"
#include "viewer/shelfrole.h"
#include "viewer/soundrole.h"
#include "viewer/windowrole.h"

// A host that plays every role: the page view.
class CommandRoles : public PageRole,
                     public BookRole,
                     public ScriptRole,
                     public WindowRole,
                     public ObjectRole,
                     public SoundRole,
                     public ListRole,
                     public ServerRole,
                     public ShelfRole {};

// Resolves and runs one external call of a page script (scriptcall.h).
std::string DispatchScriptCall(CommandRoles& View, const std::string& Name, const std::string& Args);
