/*
 * Runs the engine as a child process, sending commands to its standard input and reading answers
 * from its standard output through two stdio streams. If the program is missing or a pipe or fork
 * fails, both streams stay null; Send needs Available() to be true.
 */
#pragma once
// GNU Go in GTP mode behind two pipes, for tests that compare with it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class GtpEngine {
public:
  static constexpr const char* kProgram = "/usr/games/gnugo";

  GtpEngine() {
    if (access(kProgram, X_OK) != 0) return;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(kProgram, kProgram, "--mode", "gtp", static_cast<char*>(nullptr));
      // Reached only when execl fails; the child exits at once with status 127.
      _exit(127);
    }
    // The parent closes the child's ends before checking pid_, so a failed fork still releases
    // them.
    close(toChild[0]);
    close(fromChild[1]);
    if (pid_ < 0) {
      close(toChild[1]);
      close(fromChild[0]);
      return;
    }
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }

  ~GtpEngine() {
    if (in_) {
      std::fputs("quit\n", in_);
      std::fclose(in_);
    }
    if (out_) std::fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  GtpEngine(const GtpEngine&) = delete;
  GtpEngine& operator=(const GtpEngine&) = delete;

  bool Available() const { return in_ && out_; }

  // Sends one command; true for a success answer ("="). `answer` gets the
  // text after the mark.
  bool Send(const std::string& command, std::string* answer = nullptr) {
    std::fputs((command + "\n").c_str(), in_);
    std::fflush(in_);
    std::string reply, line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      line = buffer;
      // An answer ends with a blank line, so reading stops at the first bare newline once text has
      // arrived.
      if (line == "\n" && !reply.empty()) break;
      reply += line;
    }
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == ' ')) reply.pop_back();
    const bool ok = !reply.empty() && reply[0] == '=';
    // Drops the mark and its space, so "= D4" gives "D4".
    if (answer) *answer = reply.size() > 2 ? reply.substr(2) : std::string();
    return ok;
  }

private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};
