#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/eventguard.h"
#include "platform/runtimefolder.h"
#include "platform/socketwindowdirectory.h"

namespace {

class QtReadWatch : public ReadWatch {
public:
  QtReadWatch(int fd, std::function<void()> ready)
      : notifier_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)), firing_(std::make_shared<bool>()) {
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [ready = std::move(ready), firing = firing_] {
      *firing = true;
      RunDroppingErrors(ready);
      *firing = false;
    });
  }

  ~QtReadWatch() override {
    notifier_->setEnabled(false);
    // A notifier freed from inside its own signal goes once the signal is
    // done.
    if (*firing_) notifier_.release()->deleteLater();
  }

private:
  std::unique_ptr<QSocketNotifier> notifier_;
  std::shared_ptr<bool> firing_;
};

}  // namespace

std::unique_ptr<WindowDirectory> OpenWindowDirectory(const std::filesystem::path& folder) {
  ReadWatchFactory watch;
  if (QCoreApplication::instance()) {
    watch = [](int fd, std::function<void()> ready) -> std::unique_ptr<ReadWatch> {
      return std::make_unique<QtReadWatch>(fd, std::move(ready));
    };
  }
  return std::make_unique<SocketWindowDirectory>(folder, std::move(watch));
}

WindowDirectory& WindowDirectory::Fallback() {
  static std::unique_ptr<WindowDirectory> user = [] {
    // The runtime folder is made here; a folder that is not private makes
    // every later registration fail with its reason.
    RunDroppingErrors([] { EnsurePrivateFolder(RuntimeFolder()); });
    return OpenWindowDirectory(RuntimeFolder() / "windows");
  }();
  return *user;
}
