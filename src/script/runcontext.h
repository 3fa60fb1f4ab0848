#pragma once
// What the blocks of one program share: the depth of nested calls, a count
// of the points executed by the current call from the host with its limit
// (so that endless loops end), whether the program's owner let go of it
// during a run, what compiling a block depends on besides its text (the
// program's globals and routine names), whether the host hears every
// assignment to a global, and whether the program may write the reader's
// shelf file.
#include <cstdint>
#include <functional>
#include <memory>

#include <string>

class TVars;

struct RunContext {
  int depth = 0;
  std::int64_t steps = 0;
  std::int64_t stepLimit = 0;  // 0: no limit
  bool released = false;
  // The program's globals, when every block of the context looks names up
  // and assigns them through the program's handlers.
  TVars* globals = nullptr;
  std::uint64_t routineNames = 0;  // changes when a routine name changes
  bool hostAssigns = false;        // the host has an assignment hook
  // Whether SYSSAVEFILE may write the reader's shelf file now, asked when
  // it runs (the host knows which book the program belongs to); unset, it
  // may not.
  std::function<bool()> writesShelf;
  bool WritesShelf() const { return writesShelf && writesShelf(); }
  // The innermost block (by routine name, empty for a run block) and the
  // 0-based point that a run error left, so that tools can say where it
  // happened; cleared when the host starts a call.
  std::string failedRoutine;
  std::int64_t failedPoint = -1;
};

// Counts one nested call or run for its lifetime; too deep a nesting is a
// script error, so that a routine calling itself without end cannot
// exhaust the stack.
class NestingGuard {
public:
  explicit NestingGuard(RunContext& context);
  ~NestingGuard() { --context_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

private:
  RunContext& context_;
};
