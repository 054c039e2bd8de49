#include "core/filelock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

// The lock is made of byte-range locks of the open file (not of the process,
// so two locks in one program exclude each other as well): POSIX calls.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include "core/fileio.h"

// Classic locks belong to the process: a second lock of the same file in one
// program, or a file closed anywhere in it, would give them up unseen.
// Without per-open-file locks two programs adding games to one collection at
// once lose games, so no build goes without them.
#if !defined(F_OFD_SETLK) || !defined(F_OFD_GETLK)
#error "saves of a shared collection need per-open-file locks (F_OFD_SETLK, F_OFD_GETLK), which this system lacks"
#endif

namespace fs = std::filesystem;

namespace m8 {

namespace {

using Clock = std::chrono::steady_clock;

// The first byte of the file is the lock itself. Each waiting program holds
// a shared lock of one byte far past any file's end, at the place its
// waiting began (microseconds of the calendar clock, which every program of
// the machine reads alike): its ticket. The programs with tickets before
// one's own are the ones it lets go first.
constexpr off_t kHolderByte = 0;
constexpr off_t kTicketsStart = off_t{1} << 40;
// The holder's mark of progress: a shared lock of one byte in this range,
// below the tickets, that moves on while the holder works. Each holder
// begins at a place of its own, so that the lock passing on moves it too.
constexpr off_t kMarksStart = off_t{1} << 39;
constexpr off_t kMarkPlaces = kTicketsStart - kMarksStart;

// A waiting program that leaves the lock free this long, although it is its
// turn, is passed; and a program that gave up a file it replaced waits at
// most this long for the waiting ones to reach the new file.
constexpr auto kTurnGrace = std::chrono::seconds(2);

// How often a waiting program looks at the file: at first often, later
// every few milliseconds.
constexpr auto kFirstLook = std::chrono::microseconds(500);
constexpr auto kLookEvery = std::chrono::milliseconds(8);

// How often a holder's mark moves on while it works.
constexpr auto kBeatEvery = std::chrono::milliseconds(100);

// Waits for a lock in progress on this thread: a thread that waits for a
// lock while it holds another one gets nowhere with the one it holds.
thread_local std::atomic<int> tWaits{0};

std::string Reason(int err) { return std::generic_category().message(err); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

long long MicrosecondsNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(since).count());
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

// A lock of another open file in [start, start + length) that an exclusive
// lock there would have to wait for: one of them, where there are some.
// Its l_pid names the process of a classic lock (-1 for a per-open-file one).
std::optional<struct flock> InTheWay(int fd, off_t start, off_t length) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  if (::fcntl(fd, F_OFD_GETLK, &range) != 0 || range.l_type == F_UNLCK) return std::nullopt;
  return range;
}

bool OthersHold(int fd, off_t start, off_t length) { return InTheWay(fd, start, length).has_value(); }
bool HolderTaken(int fd) { return OthersHold(fd, kHolderByte, 1); }
bool AnyoneWaiting(int fd) { return OthersHold(fd, kTicketsStart, 0); }

// What a thread or a process has done so far, as the system shows it in its
// stat file: the processor time it used (in clock ticks), and whether it is
// in the middle of a transfer to or from a disk or the network (state D) --
// waiting for the data is working too.
struct Activity {
  long long ticks = -1;
  bool transferring = false;
};

Activity ActivityOf(const std::string& statFile) {
  std::ifstream in(statFile);
  std::string line;
  if (!std::getline(in, line)) return {};
  // The name in parentheses may hold blanks and parentheses of its own.
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return {};
  std::istringstream fields(line.substr(nameEnd + 1));
  char state = '?';
  fields >> state;
  std::string skipped;
  for (int k = 4; k <= 13; ++k) fields >> skipped;  // ppid ... cmajflt
  long long user = 0, system = 0;
  if (!(fields >> user >> system)) return {};
  return {user + system, state == 'D'};
}

// How far the program holding the file has got, as a waiting program sees
// it: the place of its mark, or, for a program holding a classic lock, its
// process and what it has done. Any change is a sign of progress.
struct HolderSign {
  off_t mark = -1;
  pid_t process = 0;
  Activity activity;

  bool MovedSince(const HolderSign& before) const {
    return mark != before.mark || process != before.process || activity.ticks != before.activity.ticks ||
           activity.transferring;
  }
};

HolderSign SignOf(int fd, const std::optional<struct flock>& holder) {
  HolderSign sign;
  if (const auto mark = InTheWay(fd, kMarksStart, kMarkPlaces)) sign.mark = mark->l_start;
  if (holder && holder->l_pid > 0) {
    sign.process = holder->l_pid;
    sign.activity = ActivityOf("/proc/" + std::to_string(holder->l_pid) + "/stat");
  }
  return sign;
}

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

// Counts a wait of this thread for as long as it lasts.
class WaitCounted {
 public:
  WaitCounted() { ++tWaits; }
  ~WaitCounted() { --tWaits; }
  WaitCounted(const WaitCounted&) = delete;
  WaitCounted& operator=(const WaitCounted&) = delete;
};

}  // namespace

// The holder's side of the mark: a thread of its own moves the mark on every
// kBeatEvery while the thread that holds the lock has used processor time
// or transferred data since the last move, and is not itself waiting for a
// lock. A stopped program moves nothing, its threads stopped with it.
class FileLock::Beat {
 public:
  explicit Beat(int fd)
      : fd_(fd), mark_(static_cast<off_t>(MicrosecondsNow() % kMarkPlaces)), waits_(&tWaits) {
    if (::pthread_getcpuclockid(::pthread_self(), &clock_) != 0) clock_ = -1;
#if defined(__linux__)
    statFile_ = "/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/stat";
#endif
    SetRange(fd_, F_RDLCK, kMarksStart + mark_, 1);
    // Where the system gives the program no further thread (its limit of
    // processes reached), the lock is held all the same, its mark standing
    // still: a waiter then bears a slow holder only for its patience.
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
  }
  ~Beat() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
  }
  Beat(const Beat&) = delete;
  Beat& operator=(const Beat&) = delete;

 private:
  long long HolderTime() const {
    struct timespec t {};
    if (clock_ == clockid_t(-1) || ::clock_gettime(clock_, &t) != 0) return -1;
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  }

  void Run() {
    long long last = HolderTime();
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stop_.wait_for(hold, kBeatEvery, [this] { return stopping_; })) {
      const long long now = HolderTime();
      const bool worked = (now >= 0 && now != last) || (!statFile_.empty() && ActivityOf(statFile_).transferring);
      last = now;
      if (!worked || waits_->load() != 0) continue;
      const off_t next = (mark_ + 1) % kMarkPlaces;
      if (!SetRange(fd_, F_RDLCK, kMarksStart + next, 1)) continue;
      SetRange(fd_, F_UNLCK, kMarksStart + mark_, 1);
      mark_ = next;
    }
  }

  const int fd_;
  off_t mark_;
  const std::atomic<int>* waits_;  // of the thread that holds the lock
  clockid_t clock_ = clockid_t(-1);  // that thread's processor time
  std::string statFile_;             // that thread's stat file
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

FileLock::FileLock(const std::string& path, double patienceSeconds, const std::function<bool()>& waiting)
    : target_(FinalTarget(path).string()) {
  const WaitCounted counted;
  const auto patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patienceSeconds));
  const char* name = target_.c_str();
  const off_t ticket = static_cast<off_t>(MicrosecondsNow());
  auto lastProgress = Clock::now();
  std::optional<Clock::time_point> passedOver;  // since when a waiting one ahead leaves the lock free
  auto look = std::chrono::duration_cast<Clock::duration>(kFirstLook);
  int fd = -1;  // the file waited for, with this program's ticket on it once placed
  bool ticketPlaced = false;
  struct stat opened {};
  bool heldBefore = false;  // the lock was held at the last look
  HolderSign lastSign;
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
        lastSign = {};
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
      ticketPlaced = false;
    }
    // A program holding a classic lock over the whole file keeps the ticket
    // out too: it is waited for as a holder until the ticket can be placed.
    if (!ticketPlaced) {
      ticketPlaced = SetRange(fd, F_RDLCK, kTicketsStart + ticket, 1);
      if (!ticketPlaced && errno != EAGAIN && errno != EACCES) {
        fail(Reason(errno));
        return;
      }
    }
    std::optional<struct flock> holder = InTheWay(fd, kHolderByte, 1);
    if (!holder && !ticketPlaced) holder = InTheWay(fd, kTicketsStart + ticket, 1);
    const bool held = holder.has_value();
    // Its turn: no program that began to wait earlier waits for this file,
    // or the one that did lets the free lock stand too long.
    const bool earlier = ticketPlaced && OthersHold(fd, kTicketsStart, ticket);
    const HolderSign sign = SignOf(fd, holder);
    if ((heldBefore && !held) || sign.MovedSince(lastSign)) lastProgress = Clock::now();
    heldBefore = held;
    lastSign = sign;
    if (!earlier || held) passedOver.reset();
    else if (!passedOver) passedOver = Clock::now();
    const bool myTurn = !earlier || (passedOver && Clock::now() - *passedOver >= kTurnGrace);
    if (ticketPlaced && myTurn && !held) {
      if (SetRange(fd, F_WRLCK, kHolderByte, 1)) {
        // The lock counts while the name still stands for the file locked.
        if (::stat(name, &named) == 0 && SameFile(named, opened)) {
          SetRange(fd, F_UNLCK, kTicketsStart + ticket, 1);
          fd_ = fd;
          beat_ = std::make_unique<Beat>(fd_);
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
    if (waiting && !waiting()) {
      ::close(fd);
      stopped_ = true;
      return;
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
}

FileLock::~FileLock() { Release(); }

std::string FileLock::folder() const {
  const fs::path target(target_);
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

void FileLock::Release() {
  beat_.reset();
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
  fd_ = -1;
  created_ = false;
}

}  // namespace m8
