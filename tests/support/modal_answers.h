#pragma once
// Answers for the modal windows that the code under test shows: each
// action runs from inside the wait of a modal window that is up, as a
// person acting on it would, and should close it; the next one waits for
// the next modal window. A modal window that comes when no action is left
// is closed and fails the test, so that no test waits for ever.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class ModalAnswers {
public:
  explicit ModalAnswers(std::vector<std::function<void()>> actions);
  ~ModalAnswers();
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  // How many actions have run.
  std::size_t Ran() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
