#pragma once
// The scratch names that writers which have ended left behind: a writer
// killed before it renamed its scratch file leaves it under its own
// process id, which no process has once it has gone.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "base/scratchnames.h"
#include "base/streams.h"

// The id of a process that has ended: a child made for it and waited for.
inline pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The scratch name that a writer of `fileName` which has ended left.
inline std::string EndedWritersScratch(std::string_view fileName, std::string_view letters = "Ab12Cd") {
  return ScratchName(ReplacingScratchStem(fileName), EndedProcessId(), letters);
}
