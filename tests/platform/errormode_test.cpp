/*
 * Checks that ScopedErrorMode sets SIGPIPE to be ignored while it exists and puts back the earlier
 * handler when it ends.
 */
#include "platform/errormode.h"

#include <gtest/gtest.h>

namespace {

void (*PipeHandler())(int) {
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  return current.sa_handler;
}

void SetPipeHandler(void (*handler)(int)) {
  struct sigaction wanted {};
  wanted.sa_handler = handler;
  sigaction(SIGPIPE, &wanted, nullptr);
}

}  // namespace

TEST(ErrorMode, IgnoresBrokenPipesForItsLifetime) {
  auto original = PipeHandler();
  // Starting from SIG_DFL makes the restored handler differ from SIG_IGN. The process's own
  // handler is put back afterwards.
  SetPipeHandler(SIG_DFL);
  {
    ScopedErrorMode mode;
    EXPECT_EQ(PipeHandler(), SIG_IGN);
  }
  EXPECT_EQ(PipeHandler(), SIG_DFL);
  SetPipeHandler(original);
}
