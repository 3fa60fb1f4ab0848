#pragma once
// The reader program's main routine: the error mode, the single-instance
// lock, the main window, and the message loop.
#include <memory>

#include "platform/instancelock.h"

// Takes the reader's instance lock; when another reader holds it, shows
// "阅读软件已经运行！" and gives nothing.
std::unique_ptr<InstanceLock> LockReaderInstance();

// Runs the reader with the command line of main; gives the exit code.
int RunReader(int argc, char** argv);
