#pragma once
// The running program as a whole.
#include <functional>
#include <string>

// Ends the program once the current event has been handled.
void TerminateApplication();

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

// The application's title (GBK), which host windows set, normally to the
// page's title; empty at first.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);
