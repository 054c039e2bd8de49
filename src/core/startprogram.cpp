#include "core/startprogram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace m8 {

std::string FindProgram(const std::string& name, const std::string& pathList) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  size_t start = 0;
  while (start <= pathList.size()) {
    const size_t end = std::min(pathList.find(':', start), pathList.size());
    const std::string folder = end > start ? pathList.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

bool StartOnItsOwn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& folder, std::string* error) {
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + ": " + std::generic_category().message(err);
    return false;
  };
  if (arguments.empty()) return fail("no program", EINVAL);
  // Everything the child needs is made before it is forked: after the fork
  // it calls only what is safe there.
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing < 0) return fail("opening /dev/null", errno);
  int told[2];  // the program's start failure, as an errno; closed by its start
  if (::pipe2(told, O_CLOEXEC) != 0) {
    const int err = errno;
    ::close(nothing);
    return fail("making a pipe", err);
  }
  const pid_t middle = ::fork();
  if (middle == 0) {
    // The middle process ends at once, so that the program is nobody's
    // child to wait for.
    if (::fork() != 0) ::_exit(0);
    int err = 0;
    // 0-2 are /dev/null, the report pipe is 3 (closed by the start), and
    // nothing else stays open. Both are moved out of the way first.
    const int null = ::fcntl(nothing, F_DUPFD, 10), report = ::fcntl(told[1], F_DUPFD, 10);
    if (null < 0 || report < 0) err = errno;
    for (int fd = 0; fd < 3 && err == 0; ++fd)
      if (::dup2(null, fd) != fd) err = errno;
    int out = told[1];
    if (err == 0 && (::dup2(report, 3) != 3 || ::fcntl(3, F_SETFD, FD_CLOEXEC) != 0)) err = errno;
    if (err == 0) out = 3;
    if (err == 0 && ::close_range(4, ~0U, 0) != 0) err = errno;
    if (err == 0 && ::chdir(folder.c_str()) != 0 && ::chdir("/") != 0) err = errno;
    if (err == 0) {
      ::execve(argv[0], argv.data(), envp.data());
      err = errno;
    }
    [[maybe_unused]] const ssize_t written = ::write(out, &err, sizeof err);
    ::_exit(127);
  }
  const int forkErr = errno;
  ::close(told[1]);
  ::close(nothing);
  if (middle < 0) {
    ::close(told[0]);
    return fail("starting a process", forkErr);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  while ((got = ::read(told[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(told[0]);
  if (got == static_cast<ssize_t>(sizeof err) && err != 0) return fail("starting " + arguments[0], err);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("starting a process", ECHILD);
  return true;
}

}  // namespace m8
