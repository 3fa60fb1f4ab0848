#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>

#include "platform/clock.h"

namespace {

class QtClock : public Clock {
public:
  QtClock() { elapsed_.start(); }

  std::int64_t NowMs() override { return elapsed_.elapsed(); }

  int StartTimer(int intervalMs, std::function<void()> tick) override {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(intervalMs);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    timer->start();
    int handle = ++last_;
    timers_[handle] = std::move(timer);
    return handle;
  }

  void StopTimer(int handle) override {
    auto it = timers_.find(handle);
    if (it == timers_.end()) return;
    it->second->stop();
    // The timer may be the one whose signal is running now.
    it->second.release()->deleteLater();
    timers_.erase(it);
  }

  void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }

private:
  QElapsedTimer elapsed_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  int last_ = 0;
};

}  // namespace

Clock& Clock::Fallback() {
  static QtClock qtClock;
  return qtClock;
}
