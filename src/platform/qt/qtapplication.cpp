#include <QApplication>
#include <QCoreApplication>
#include <QMessageLogContext>
#include <QSocketNotifier>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/endrequest.h"
#include "platform/application.h"
#include "platform/qt/qttranslations.h"

namespace {

// The signal handler marks the end request, which a running script sees at
// its next step, and writes a byte to this pipe; the notifier reads it on
// the user-interface thread.
int endPipe[2] = {-1, -1};

void signalled(int) {
  RequestEnd();
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(endPipe[1], &byte, 1);
}

std::string& title() {
  static std::string current;
  return current;
}

std::string& programName() {
  static std::string current;
  return current;
}

std::function<void()>& action() {
  static std::function<void()> current = [] {
    if (QCoreApplication* app = QCoreApplication::instance()) app->exit(0);
  };
  return current;
}

// While the windowed application starts, Qt's messages wait: when no
// display can be opened, Qt says so in several lines and aborts, and the
// program says it in one line of its own instead and ends; otherwise they
// are passed on as they came.
class StartingWindows {
public:
  explicit StartingWindows(TNoDisplay noDisplay) {
    noDisplay_ = noDisplay;
    waiting_.clear();
    previous_ = qInstallMessageHandler(Hold);
  }
  ~StartingWindows() {
    qInstallMessageHandler(previous_);
    for (const Held& message : waiting_) Pass(message);
    waiting_.clear();
  }
  StartingWindows(const StartingWindows&) = delete;
  StartingWindows& operator=(const StartingWindows&) = delete;

private:
  // A message and where it came from; the context's texts are the
  // program's own constants.
  struct Held {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
  };

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
      waiting_.push_back({type, context.file, context.line, context.function, context.category, text});
      return;
    }
    const std::string line = std::string(noDisplay_.Line) + "\n";
    std::fputs(line.c_str(), stderr);
    std::_Exit(noDisplay_.ExitCode);
  }

  static void Pass(const Held& message) {
    const QMessageLogContext context(message.file, message.line, message.function, message.category);
    if (previous_) previous_(message.type, context, message.text);
    else std::fputs((qFormatLogMessage(message.type, context, message.text) + "\n").toLocal8Bit().constData(), stderr);
  }

  static inline TNoDisplay noDisplay_;
  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<Held> waiting_;
};

}  // namespace

struct TApplication::Impl {
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<QtTranslations> translations;
};

TApplication::TApplication(int& argc, char** argv, TKind kind, TNoDisplay noDisplay) : impl_(std::make_unique<Impl>()) {
  UseChineseSystemLocale();
  if (kind == Windows) {
    StartingWindows starting(noDisplay);
    impl_->app = std::make_unique<QApplication>(argc, argv);
  } else {
    impl_->app = std::make_unique<QCoreApplication>(argc, argv);
  }
  impl_->translations = std::make_unique<QtTranslations>();
}

TApplication::~TApplication() = default;

int TApplication::Run() { return QCoreApplication::exec(); }

void ProcessMessages() { QCoreApplication::processEvents(); }

void OnEndRequest(std::function<void()> handler) {
  if (endPipe[0] < 0 && ::pipe(endPipe) != 0) return;
  auto* notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [handler = std::move(handler)] {
    char byte;
    [[maybe_unused]] ssize_t read = ::read(endPipe[0], &byte, 1);
    if (handler) handler();
  });
  struct sigaction action {};
  action.sa_handler = signalled;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void TerminateApplication() {
  if (auto run = action()) run();
}

ScopedTerminateAction::ScopedTerminateAction(std::function<void()> replacement) : previous_(std::move(action())) {
  action() = std::move(replacement);
}

ScopedTerminateAction::~ScopedTerminateAction() { action() = std::move(previous_); }

const std::string& ProgramName() { return programName(); }

void SetProgramName(std::string name) { programName() = std::move(name); }

const std::string& ApplicationTitle() { return title(); }

void SetApplicationTitle(std::string text) { title() = std::move(text); }
