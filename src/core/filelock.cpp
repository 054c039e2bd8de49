#include "core/filelock.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/fileio.h"

// The lock is made of byte-range locks of the open file (not of the process,
// so two locks in one program exclude each other as well): POSIX calls.
#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(F_OFD_SETLK) && defined(F_OFD_GETLK)
#define M8_HAVE_FILE_LOCKS 1
#else
#define M8_HAVE_FILE_LOCKS 0
#endif

namespace fs = std::filesystem;

namespace m8 {

namespace {

#if M8_HAVE_FILE_LOCKS
using Clock = std::chrono::steady_clock;

// The first byte of the file is the lock itself. Each waiting program holds
// a shared lock of one byte far past any file's end, at the place its
// waiting began (microseconds of the calendar clock, which every program of
// the machine reads alike): its ticket. The programs with tickets before
// one's own are the ones it lets go first.
constexpr off_t kHolderByte = 0;
constexpr off_t kTicketsStart = off_t{1} << 40;

// A waiting program that leaves the lock free this long, although it is its
// turn, is passed; and a program that gave up a file it replaced waits at
// most this long for the waiting ones to reach the new file.
constexpr auto kTurnGrace = std::chrono::seconds(2);

// How often a waiting program looks at the file: at first often, later
// every few milliseconds.
constexpr auto kFirstLook = std::chrono::microseconds(500);
constexpr auto kLookEvery = std::chrono::milliseconds(8);

std::string Reason(int err) { return std::generic_category().message(err); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

off_t TicketNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<off_t>(std::max<long long>(
      1, std::chrono::duration_cast<std::chrono::microseconds>(since).count()));
}

// Sets or clears a lock of [start, start + length) (length 0: to the end of
// all files); false with errno set when the system refuses or another
// program holds a lock in the way.
bool SetRange(int fd, short type, off_t start, off_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Whether another open file holds a lock in [start, start + length) that
// an exclusive lock there would have to wait for.
bool OthersHold(int fd, off_t start, off_t length) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

bool HolderTaken(int fd) { return OthersHold(fd, kHolderByte, 1); }
bool AnyoneWaiting(int fd) { return OthersHold(fd, kTicketsStart, 0); }

// A program that gave up a file it replaced, while others waited for the
// old one, lets them find the new one before it asks again: it waits until
// one of them waits there or holds it, or the name names another file
// again, at most kTurnGrace.
void LetWaitersReach(const char* name, const struct stat& replaced) {
  const auto until = Clock::now() + kTurnGrace;
  auto look = std::chrono::duration_cast<Clock::duration>(kFirstLook);
  while (Clock::now() < until) {
    struct stat named {};
    if (::stat(name, &named) == 0) {
      if (!S_ISREG(named.st_mode) || SameFile(named, replaced)) return;
      const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd >= 0) {
        struct stat opened {};
        const bool reached = ::fstat(fd, &opened) != 0 || !SameFile(opened, named) || HolderTaken(fd) ||
                             AnyoneWaiting(fd);
        ::close(fd);
        if (reached) return;
      }
    }
    std::this_thread::sleep_for(look);
    look = std::min<Clock::duration>(look * 2, kLookEvery);
  }
}
#endif

}  // namespace

FileLock::FileLock(const std::string& path, [[maybe_unused]] double patienceSeconds)
    : target_(FinalTarget(path).string()) {
#if M8_HAVE_FILE_LOCKS
  const auto patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patienceSeconds));
  const char* name = target_.c_str();
  const off_t ticket = TicketNow();
  auto lastProgress = Clock::now();
  std::optional<Clock::time_point> passedOver;  // since when a waiting one ahead leaves the lock free
  auto look = std::chrono::duration_cast<Clock::duration>(kFirstLook);
  int fd = -1;  // the file waited for, with this program's ticket on it
  struct stat opened {};
  bool heldBefore = false;  // the lock was held at the last look
  auto fail = [&](std::string why) {
    if (fd >= 0) ::close(fd);
    failure_ = std::move(why);
  };
  for (;;) {
    // The file the name stands for now: a new one is waited for in place of
    // the old one, which another program replaced (or removed).
    struct stat named {};
    const bool missing = ::stat(name, &named) != 0 && errno == ENOENT;
    // Never opened: a device or a named pipe, which opening may change or
    // keep waiting.
    if (!missing && (named.st_mode & S_IFMT) != 0 && !S_ISREG(named.st_mode)) {
      fail("it is not a file");
      return;
    }
    if (missing || fd < 0 || !SameFile(named, opened)) {
      if (fd >= 0) {
        ::close(fd);
        fd = -1;
        lastProgress = Clock::now();
        heldBefore = false;
      }
      const int flags = missing ? O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC
                                : O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
      fd = ::open(name, flags, 0666);
      if (fd < 0) {
        if (errno == (missing ? EEXIST : ENOENT)) continue;  // another program came first
        fail(Reason(errno));
        return;
      }
      if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        fail("it is not a file");
        return;
      }
      created_ = missing;
      // Made by an administrator in a user's folder, the placeholder is the
      // user's, so that the save that replaces it keeps it the user's.
      if (missing) GiveToFolderOwner(fd, folder());
      if (!SetRange(fd, F_RDLCK, kTicketsStart + ticket, 1)) {
        fail(Reason(errno));
        return;
      }
    }
    // Its turn: no program that began to wait earlier waits for this file,
    // or the one that did lets the free lock stand too long.
    const bool earlier = OthersHold(fd, kTicketsStart, ticket);
    const bool held = HolderTaken(fd);
    if (heldBefore && !held) lastProgress = Clock::now();  // another program's turn ended
    heldBefore = held;
    if (!earlier || held) passedOver.reset();
    else if (!passedOver) passedOver = Clock::now();
    const bool myTurn = !earlier || (passedOver && Clock::now() - *passedOver >= kTurnGrace);
    if (myTurn && !held) {
      if (SetRange(fd, F_WRLCK, kHolderByte, 1)) {
        // The lock counts while the name still stands for the file locked.
        if (::stat(name, &named) == 0 && SameFile(named, opened)) {
          SetRange(fd, F_UNLCK, kTicketsStart + ticket, 1);
          fd_ = fd;
          return;
        }
        SetRange(fd, F_UNLCK, kHolderByte, 1);
        continue;
      }
      if (errno != EAGAIN && errno != EACCES) {
        fail(Reason(errno));
        return;
      }
    }
    const auto now = Clock::now();
    if (now - lastProgress >= patience) {
      ::close(fd);
      busy_ = true;
      return;
    }
    std::this_thread::sleep_for(std::min(look, lastProgress + patience - now));
    look = std::min<Clock::duration>(look * 2, kLookEvery);
  }
#endif
}

FileLock::~FileLock() { Release(); }

std::string FileLock::folder() const {
  const fs::path target(target_);
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

void FileLock::Release() {
#if M8_HAVE_FILE_LOCKS
  if (fd_ >= 0) {
    struct stat locked {}, named {};
    const bool known = ::fstat(fd_, &locked) == 0;
    const bool stands = known && ::stat(target_.c_str(), &named) == 0 && SameFile(locked, named);
    // The empty file made to hold the lock goes while nothing took its place.
    const bool removed = created_ && stands && locked.st_size == 0 && ::unlink(target_.c_str()) == 0;
    const bool waited = AnyoneWaiting(fd_);
    ::close(fd_);  // the lock goes with its descriptor
    if (known && waited && (removed || !stands)) LetWaitersReach(target_.c_str(), locked);
  }
#endif
  fd_ = -1;
  created_ = false;
}

}  // namespace m8
