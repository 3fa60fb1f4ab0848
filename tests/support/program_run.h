#pragma once
// Runs one of the built programs as a separate process, the way a person at
// a terminal does, and keeps what it printed and its exit status.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

// `input` is what the program reads on standard input; `environment` holds
// extra variables as name, value pairs. Standard output and error go
// through files in `scratch`.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch, const std::string& input = {},
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

// Starts the program as RunProgram does and gives its process id without
// waiting for it; the caller waits for it (waitpid).
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::string& input = {},
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
