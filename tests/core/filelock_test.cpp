#include "core/filelock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fileio.h"
#include "core/files_fixture.h"
#include "core/lockholder_fixture.h"
#include "core/otheruser_fixture.h"

namespace m8 {
namespace {

using FileLockTest = testing::FilesTest;
using Clock = std::chrono::steady_clock;

// How many locks, held or waited for, the system lists for the file a path
// names now (/proc/locks): whatever kind of lock a program takes or waits
// for, it shows there.
int LocksOn(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%lu", ::major(st.st_dev), ::minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line, word;
  int n = 0;
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    while (words >> word)
      if (word == id) ++n;
  }
  return n;
}

// Waits, at most a minute, until the system lists more than `count` locks
// on the file: another program has begun to wait for it.
bool WaitForLocksPast(const std::string& path, int count) {
  const auto until = Clock::now() + std::chrono::minutes(1);
  while (LocksOn(path) <= count) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A child process that waits for the lock of `path`, then adds `mark` to
// the file through a replacement and ends. Exit code 0 when it did. It is
// another program: it shares no open file, and so no lock, with the test,
// and it has a process group of its own, so that the system leaves it
// stopped when the test stops it (a stopped process in a group without a
// parent outside it is sent a hang-up).
pid_t StartMarker(const std::string& path, const std::string& mark, double patience = 60) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::closefrom(3);
  ::setpgid(0, 0);
  ::alarm(240);
  FileLock lock(path, patience);
  if (!lock.held()) ::_exit(1);
  ::_exit(ReplaceFile(path, ReadWholeFile(path).value_or("?") + mark) ? 0 : 2);
}

// A program that gives a file up and asks for it again at once comes after
// the program that began to wait meanwhile: when it left the file as it
// was, and when it replaced it (the other was waiting for the old file).
TEST_F(FileLockTest, AProgramWaitingGoesBeforeOneThatAsksAgain) {
  const std::string path = Path("club.pdn");
  Write("club.pdn", "0");
  for (const bool replace : {false, true, true}) {
    SCOPED_TRACE(replace ? "the file replaced" : "the file left as it was");
    FileLock mine(path, 30);
    ASSERT_TRUE(mine.held());
    const int before = LocksOn(path);
    const pid_t other = StartMarker(path, "B");
    ASSERT_GT(other, 0);
    ASSERT_TRUE(WaitForLocksPast(path, before)) << "the other program never waited";
    if (replace) {
      ASSERT_TRUE(ReplaceFile(path, Read("club.pdn") + "A"));
    }
    mine.Release();
    FileLock again(path, 60);
    ASSERT_TRUE(again.held());
    const std::string now = Read("club.pdn");
    EXPECT_EQ(now.back(), 'B') << now;
    again.Release();
    EXPECT_EQ(testing::ChildEnd(other), "0");
  }
}

// A program that ends while it holds the lock gives it up with its life,
// and the empty file it made for a new file's lock stays (nothing else is
// lost); while it held the lock and did not finish, the others were
// refused as busy. A program that is stopped while it waits, when the turn
// comes to it, is passed after a moment instead of keeping the others out
// for good.
TEST_F(FileLockTest, AProgramThatEndsOrStopsKeepsNoOtherOut) {
  const std::string path = Path("new.pdn");
  const pid_t holder = testing::StartLockHolder(path);
  ASSERT_GT(holder, 0);
  {
    const FileLock stuck(path, 0.5);
    EXPECT_FALSE(stuck.held());
    EXPECT_TRUE(stuck.busy());
  }
  ::kill(holder, SIGKILL);
  EXPECT_EQ(testing::ChildEnd(holder), "ended by signal 9");
  EXPECT_EQ(Read("new.pdn"), "");
  {
    const FileLock after(path, 30);
    EXPECT_TRUE(after.held());
    EXPECT_FALSE(after.busy());
  }

  FileLock first(path, 30);
  ASSERT_TRUE(first.held());
  const int before = LocksOn(path);
  const pid_t stopped = StartMarker(path, "S");
  ASSERT_GT(stopped, 0);
  ASSERT_TRUE(WaitForLocksPast(path, before));
  ::kill(stopped, SIGSTOP);
  first.Release();
  {
    const FileLock next(path, 30);
    EXPECT_TRUE(next.held());
    EXPECT_FALSE(next.busy());
  }
  ::kill(stopped, SIGKILL);
  EXPECT_EQ(testing::ChildEnd(stopped), "ended by signal 9");
  EXPECT_EQ(Read("new.pdn"), "");
}

}  // namespace
}  // namespace m8
