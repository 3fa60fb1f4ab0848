#pragma once
// The running program as a whole.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The application object of a program's main: made first, it starts the
// windowed application, or the console one for a run that shows no window,
// and lives until main ends.
// What a windowed program does when no graphical display can be opened
// (none is named, or the one named cannot be reached): it writes the line
// to standard error and ends with the exit code, where it would otherwise
// abort.
struct TNoDisplay {
  std::string_view Line;
  int ExitCode = 1;
};

class TApplication {
public:
  enum TKind { Windows, Console };
  TApplication(int& argc, char** argv, TKind kind = Windows, TNoDisplay noDisplay = TNoDisplay());
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Runs the event loop until TerminateApplication; gives the exit code.
  int Run();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Handles the window messages that wait, then returns, so that windows
// repaint and take input during a long piece of work.
void ProcessMessages();

// Ends the program once the current event has been handled.
void TerminateApplication();

// Calls `handler` on the user-interface thread when the program is asked to
// end from outside (SIGTERM, or SIGINT from the terminal), as the desktop
// asks a program to end when the session ends; the program closes its main
// window as the close button does. Needs the application object.
void OnEndRequest(std::function<void()> handler);

// Puts another action in place of ending the program until the guard ends
// (tests).
class ScopedTerminateAction {
public:
  explicit ScopedTerminateAction(std::function<void()> action);
  ~ScopedTerminateAction();
  ScopedTerminateAction(const ScopedTerminateAction&) = delete;
  ScopedTerminateAction& operator=(const ScopedTerminateAction&) = delete;

private:
  std::function<void()> previous_;
};

// The program's name as people know it (GBK), set by its main: the title of
// message boxes that bring no caption of their own. Empty at first, when
// such boxes carry the program file's name.
const std::string& ProgramName();
void SetProgramName(std::string name);

// The application's title (GBK), which host windows set, normally to the
// page's title; empty at first.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);
