// Child processes that run as another user: nobody (65534) when the tests
// run as root (as the CI does), else the user running them.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "core/runidentity.h"

namespace m8::testing {

inline constexpr uid_t kOtherUser = 65534;  // nobody
inline constexpr gid_t kOtherGroup = 65534;

// The user the child processes of ForkAsOtherUser run as.
inline uid_t OtherUser() { return ::geteuid() == 0 ? kOtherUser : ::geteuid(); }

// Starts `body` in a child process as OtherUser(), in its own group and
// `alsoIn`; the child's exit code is what `body` answers (127 when the user
// could not be switched). The parent gets the child's id (-1 when none could
// be started).
inline pid_t ForkAsOtherUser(const std::function<int()>& body, gid_t alsoIn = kOtherGroup) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::geteuid() == 0 &&
      (::setgroups(1, &alsoIn) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)) {
    std::perror("switching to user nobody");
    ::_exit(127);
  }
  ::_exit(body());
}

// Starts `body` in a child process of root's that first takes on the
// identity of `user` as the program's own run does (TakeIdentity), so that
// what follows is the program's run in that user's folder. Its exit code is
// what `body` answers (126 when the identity could not be taken).
inline pid_t ForkTakingIdentity(const std::function<int()>& body, uid_t user = kOtherUser,
                                gid_t group = kOtherGroup) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::string why;
  if (!TakeIdentity(user, group, &why)) {
    std::fprintf(stderr, "taking the identity of user %u: %s\n", static_cast<unsigned>(user), why.c_str());
    ::_exit(126);
  }
  ::_exit(body());
}

// Waits for a child of ForkAsOtherUser: its exit code, or a text that says
// how it ended otherwise. With a patience, a child still running after that
// many seconds is killed and "still running" answered.
inline std::string ChildEnd(pid_t pid, double patienceSeconds = -1) {
  int status = 0;
  if (patienceSeconds >= 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
    pid_t ended;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return "still running";
    }
    if (ended != pid) return "not waited for";
  } else if (::waitpid(pid, &status, 0) != pid) {
    return "not waited for";
  }
  if (WIFEXITED(status)) return std::to_string(WEXITSTATUS(status));
  return "ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace m8::testing
