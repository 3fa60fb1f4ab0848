/*
 * Owns the Qt application object (a QApplication for the Windows kind, a QCoreApplication
 * otherwise) and keeps the title and the terminate action in function-local statics.
 * TerminateApplication runs whichever action is current; ScopedTerminateAction swaps one in and
 * restores the old one when destroyed, so such scopes must end in reverse order.
 */
#include <QApplication>
#include <QCoreApplication>

#include "platform/application.h"

namespace {

std::string& title() {
  static std::string current;
  return current;
}

std::function<void()>& action() {
  // By default this ends the event loop with code 0, and does nothing while no application exists.
  static std::function<void()> current = [] {
    if (QCoreApplication* app = QCoreApplication::instance()) app->exit(0);
  };
  return current;
}

}  // namespace

struct TApplication::Impl {
  std::unique_ptr<QCoreApplication> app;
};

TApplication::TApplication(int& argc, char** argv, TKind kind) : impl_(std::make_unique<Impl>()) {
  if (kind == Windows) impl_->app = std::make_unique<QApplication>(argc, argv);
  else impl_->app = std::make_unique<QCoreApplication>(argc, argv);
}

TApplication::~TApplication() = default;

int TApplication::Run() { return QCoreApplication::exec(); }

void ProcessMessages() { QCoreApplication::processEvents(); }

void TerminateApplication() {
  if (auto run = action()) run();
}

ScopedTerminateAction::ScopedTerminateAction(std::function<void()> replacement) : previous_(std::move(action())) {
  action() = std::move(replacement);
}

ScopedTerminateAction::~ScopedTerminateAction() { action() = std::move(previous_); }

const std::string& ApplicationTitle() { return title(); }

void SetApplicationTitle(std::string text) { title() = std::move(text); }
