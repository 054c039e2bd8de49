// A program of its own (a child process) that takes a file's lock and holds
// it until it is ended, as one stopped or killed in the middle of a save, or
// while it does some work, as one in the middle of a slow save.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/fileio.h"
#include "core/filelock.h"
#include "core/otheruser_fixture.h"

namespace m8::testing {

// Starts `body` in a child process and returns the child's id once the
// child has called the `ready` it is given (true when that went through);
// -1 when the child ended first. The child ends when `body` returns (exit
// code 0) or as `body` ends it; it is ended after four minutes at most.
inline pid_t StartWhenReady(const std::function<void(const std::function<bool()>& ready)>& body) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::alarm(240);
    body([&] {
      const bool told = ::write(ready[1], "+", 1) == 1;
      ::close(ready[1]);
      return told;
    });
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (pid > 0 && !started) ChildEnd(pid);
  return started ? pid : -1;
}

// Starts the holder and returns its id once it holds the lock of `path`;
// -1 when it got none (it has ended then). Without `whileHeld` it holds the
// lock until it is ended (kill and ChildEnd); with it, it runs `whileHeld`
// with the lock held, gives the lock up and ends (exit code 0).
inline pid_t StartLockHolder(const std::string& path, double patienceSeconds = 30,
                             const std::function<void()>& whileHeld = {}) {
  return StartWhenReady([&](const std::function<bool()>& ready) {
    FileLock lock(path, patienceSeconds);
    if (!lock.held() || !ready()) ::_exit(1);
    if (!whileHeld) {
      for (;;) ::pause();
    }
    whileHeld();
  });
}

// A save as a slow disk or a busy machine makes it: for `seconds` the new
// file is written beside the old one a little at a time, then it replaces
// the old one with `mark` added.
inline void SlowSave(const std::string& path, double seconds, const std::string& mark) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const std::string old = ReadWholeFile(path).value_or("");
  const std::string partial = path + ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ::_exit(3);
  const std::string chunk(4096, 'x');
  while (std::chrono::steady_clock::now() < until) {
    if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) ::_exit(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(fd);
  ::unlink(partial.c_str());
  if (!ReplaceFile(path, old + mark)) ::_exit(4);
}

}  // namespace m8::testing
