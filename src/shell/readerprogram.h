#pragma once
// The reader program's main routine: the error mode, the single-instance
// lock, the main window, and the message loop.
#include <memory>

#include "platform/instancelock.h"

// The locks that a running reader holds: the user's one reader, and the
// one of the install folder it was started from, by which the uninstaller
// of that folder knows that it runs.
struct ReaderInstance {
  InstanceLock User;
  InstanceLock Folder;
};

// Takes the reader's instance locks; when another reader holds one, shows
// "阅读软件已经运行！", or, when an installer or uninstaller works on the
// install folder, that the folder is being installed or uninstalled; when
// they cannot be used (the folder's lock is refused, or no runtime folder
// can be made), says so with the reason; then gives nothing.
std::unique_ptr<ReaderInstance> LockReaderInstance();

// Runs the reader with the command line of main; gives the exit code.
int RunReader(int argc, char** argv);
