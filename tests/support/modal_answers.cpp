/*
 * Answers modal windows with queued test actions. A 1 ms timer looks for an active modal window
 * and, when one is up, runs the next action from inside that window's own event loop, counting
 * each run for Ran.
 */
#include "support/modal_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <deque>

struct ModalAnswers::Impl {
  std::deque<std::function<void()>> actions;
  std::size_t ran = 0;
  QTimer timer;

  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (actions.empty()) {
      ADD_FAILURE() << "a modal window came that no answer was left for";
      modal->hide();
      return;
    }
    // The action leaves the queue before it runs, so a modal window it opens gets the next action.
    std::function<void()> action = std::move(actions.front());
    actions.pop_front();
    ++ran;
    action();
  }
};

ModalAnswers::ModalAnswers(std::vector<std::function<void()>> actions) : impl_(std::make_unique<Impl>()) {
  impl_->actions.assign(actions.begin(), actions.end());
  QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] { impl->Tick(); });
  impl_->timer.start(1);
}

ModalAnswers::~ModalAnswers() = default;

std::size_t ModalAnswers::Ran() const { return impl_->ran; }
