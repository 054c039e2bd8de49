// A program of its own (a child process) that takes a file's lock and holds
// it until it is ended, as one stopped or killed in the middle of a save.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "core/filelock.h"
#include "core/otheruser_fixture.h"

namespace m8::testing {

// Starts the holder and returns its id once it holds the lock of `path`;
// -1 when it got none (it has ended then). End it with kill and ChildEnd.
inline pid_t StartLockHolder(const std::string& path, double patienceSeconds = 30) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::alarm(240);
    const FileLock lock(path, patienceSeconds);
    if (lock.held() && ::write(ready[1], "+", 1) == 1) ::pause();
    ::_exit(1);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool held = pid > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (pid > 0 && !held) ChildEnd(pid);
  return held ? pid : -1;
}

}  // namespace m8::testing
