#include "core/filelock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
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

// How long the waiters of the tests below bear a holder that gets nowhere;
// the holders that work take a few times as long.
constexpr double kPatience = 1.5;

// Stops `holder` (a program holding the lock of `path`) where `stopped`
// says, then asks for the lock: a waiter has it once a holder at work is
// done, and gives up as busy on a stopped one. `whileHeld` looks at the file
// with the waiter's lock held (or given up). The holder is then ended or
// waited for.
void ExpectAWaitOnlyForAHolderAtWork(const std::string& path, pid_t holder, bool stopped,
                                     const std::function<void()>& whileHeld = {}) {
  if (stopped) ::kill(holder, SIGSTOP);
  {
    const FileLock waiter(path, kPatience);
    EXPECT_EQ(waiter.held(), !stopped);
    EXPECT_EQ(waiter.busy(), stopped);
    EXPECT_EQ(waiter.failure(), "");
    if (whileHeld) whileHeld();
  }
  if (stopped) ::kill(holder, SIGKILL);
  EXPECT_EQ(testing::ChildEnd(holder), stopped ? "ended by signal 9" : "0");
}

// A holder that works is waited for however long it takes, here three times
// the patience: it writes its new file a little at a time, as on a slow
// disk, then replaces the file. The same holder stopped in the middle (a
// debugger, Ctrl-Z) gets nowhere, and the waiter gives up after its
// patience, the file as it was.
TEST_F(FileLockTest, AWaiterWaitsForAHolderAtWorkAndNotForAStoppedOne) {
  const std::string path = Path("club.pdn");
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "the holder stopped" : "the holder at work");
    Write("club.pdn", "0");
    const pid_t holder = testing::StartLockHolder(path, 30, [&] { testing::SlowSave(path, 3 * kPatience, "W"); });
    ASSERT_GT(holder, 0);
    ExpectAWaitOnlyForAHolderAtWork(path, holder, stopped,
                                    [&] { EXPECT_EQ(Read("club.pdn"), stopped ? "0" : "0W"); });
  }
}

// A child process that waits for the lock of `path`, holds it for `hold`
// seconds doing nothing, and gives it up leaving the file as it is (a save
// refused after its read, or one that stops to ask the user). Exit code 0
// when it had the lock.
pid_t StartIdleHolder(const std::string& path, double hold) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::closefrom(3);
  ::alarm(240);
  FileLock lock(path, 120);
  if (!lock.held()) ::_exit(1);
  std::this_thread::sleep_for(std::chrono::duration<double>(hold));
  ::_exit(0);
}

// Programs that each hold the lock for a while, doing nothing, and pass it
// on to the next without replacing the file: each hand-over is progress,
// so a program waiting behind all of them waits for much longer than its
// patience, and gets the lock; however rarely it looks, the lock passing
// from one to the next shows.
TEST_F(FileLockTest, HandOversWithoutAReplacementKeepAWaiterWaiting) {
  const std::string path = Path("club.pdn");
  Write("club.pdn", "0");
  // Each holds for more than half the patience: a waiter that misses one
  // hand-over sees nothing for longer than its patience. The rest of the
  // patience is the hand-over's margin on a busy machine.
  constexpr double kHandOverPatience = 2 * kPatience;
  constexpr int kHolders = 8;
  pid_t holders[kHolders];
  // The first holds the lock until all the others wait for it, then for as
  // long as each of them.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  holders[0] = testing::StartLockHolder(path, 30, [&] {
    ::close(gate[1]);
    char byte;
    while (::read(gate[0], &byte, 1) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(0.6 * kHandOverPatience));
  });
  ::close(gate[0]);
  ASSERT_GT(holders[0], 0);
  for (int k = 1; k < kHolders; ++k) {
    const int before = LocksOn(path);
    holders[k] = StartIdleHolder(path, 0.6 * kHandOverPatience);
    ASSERT_GT(holders[k], 0);
    ASSERT_TRUE(WaitForLocksPast(path, before)) << "a holder never began to wait";
  }
  ::close(gate[1]);
  {
    const auto start = Clock::now();
    const FileLock waiter(path, kHandOverPatience);
    EXPECT_TRUE(waiter.held()) << "given up after " << std::chrono::duration<double>(Clock::now() - start).count()
                               << " s";
  }
  for (const pid_t holder : holders) EXPECT_EQ(testing::ChildEnd(holder), "0");
  EXPECT_EQ(Read("club.pdn"), "0");
}

// A child process that holds a classic lock of the file (not of the open
// file: of the process) — the whole file with lockf, or its first byte with
// fcntl — then computes for `work` seconds and ends, which gives the lock
// up. Its id once it holds the lock.
pid_t StartClassicHolder(const std::string& path, bool wholeFile, double work) {
  return testing::StartWhenReady([&](const std::function<bool()>& ready) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock first {};
    first.l_type = F_WRLCK;
    first.l_whence = SEEK_SET;
    first.l_len = 1;
    const bool locked = fd >= 0 && (wholeFile ? ::lockf(fd, F_LOCK, 0) == 0 : ::fcntl(fd, F_SETLK, &first) == 0);
    if (!locked || !ready()) ::_exit(1);
    const auto until = Clock::now() + std::chrono::duration<double>(work);
    volatile unsigned long sum = 0;
    while (Clock::now() < until) sum = sum + 1;
  });
}

// A program of another kind that holds a classic lock of the collection is
// waited for as any other: while it works, and until its patience is over
// once it is stopped; it is never a reason to give up at once.
TEST_F(FileLockTest, AClassicLockIsWaitedForAsAnyOther) {
  const std::string path = Path("club.pdn");
  Write("club.pdn", "0");
  for (const bool wholeFile : {true, false}) {
    for (const bool stopped : {false, true}) {
      SCOPED_TRACE(std::string(wholeFile ? "lockf of the whole file" : "fcntl of the first byte") +
                   (stopped ? ", the holder stopped" : ", the holder at work"));
      const pid_t holder = StartClassicHolder(path, wholeFile, 3 * kPatience);
      ASSERT_GT(holder, 0);
      ExpectAWaitOnlyForAHolderAtWork(path, holder, stopped);
    }
  }
}

// A link that another user placed at a collection's name in a folder of
// theirs leads root's run, which has that user's identity there (as the
// program takes it, in a child process here), nowhere: not to a lock on a
// file of root's, and not to a placeholder made where a link naming nothing
// points; the system refuses both. The user's own run follows the user's
// own links.
TEST_F(FileLockTest, ALinkInAnotherUsersFolderLeadsNoLockAstray) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root's run in another user's folder";
  const std::string theirs = Path("theirs");
  ASSERT_EQ(::mkdir(theirs.c_str(), 0755), 0);
  ASSERT_EQ(::chown(theirs.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  Write("roots.pdn", "root's own");
  ASSERT_EQ(::chmod(Path("roots.pdn").c_str(), 0600), 0);
  const std::string absent = Path("absent.pdn");
  const struct {
    const char* name;
    std::string target;
  } links[] = {{"club.pdn", Path("roots.pdn")}, {"new.pdn", absent}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.name);
    const std::string planted = theirs + "/" + link.name;
    ASSERT_EQ(::symlink(link.target.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    const pid_t run = testing::ForkTakingIdentity([&] {
      const FileLock lock(planted, kPatience);
      if (lock.held() || lock.busy()) return 1;
      return lock.failure() == std::strerror(EACCES) ? 0 : 2;
    });
    ASSERT_GT(run, 0);
    EXPECT_EQ(testing::ChildEnd(run, 60), "0");
  }
  EXPECT_EQ(Read("roots.pdn"), "root's own");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(absent)));

  // The user's own link to a file of the user's own, followed by the user.
  const pid_t child = testing::ForkAsOtherUser([&] {
    const std::string mine = theirs + "/mine.pdn", own = theirs + "/own.pdn";
    if (!ReplaceFile(mine, "0") || ::symlink(mine.c_str(), own.c_str()) != 0) return 2;
    const FileLock lock(own, kPatience);
    return lock.held() ? 0 : 1;
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(testing::ChildEnd(child, 60), "0");
}

}  // namespace
}  // namespace m8
