/*
 * Runs a program as a child process, with standard input, output and error redirected to files in
 * a scratch folder. StartProgram writes the input file, forks and executes the program. RunProgram
 * then waits for the child and reads the two output files back, so the files are complete only
 * once the child has ended.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "base/streams.h"

namespace {

std::filesystem::path OutFile(const std::filesystem::path& scratch) { return scratch / "program.out"; }
std::filesystem::path ErrFile(const std::filesystem::path& scratch) { return scratch / "program.err"; }

}  // namespace

pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::string& input,
                   const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::filesystem::path in = scratch / "program.in", out = OutFile(scratch), err = ErrFile(scratch);
  WriteFileBytes(in, input);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words, which stays alive until execv and is copied into the child by fork.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start a process");
  if (child == 0) {
    int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                  open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    for (int i = 0; i < 3; ++i)
      if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(127);
    // The variables are set in the child alone, after fork, so the test process keeps its own
    // environment.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers that the child inherited from the parent.
    _exit(127);
  }
  return child;
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch, const std::string& input,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
  const pid_t child = StartProgram(program, args, scratch, input, environment);
  int wstatus = 0;
  // A signal that interrupts the wait restarts it; any other error throws.
  while (waitpid(child, &wstatus, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("cannot wait for a process");
  ProgramRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = ReadFileBytes(OutFile(scratch));
  run.err = ReadFileBytes(ErrFile(scratch));
  return run;
}
