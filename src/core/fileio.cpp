#include "core/fileio.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <system_error>
#include <vector>

// What the standard library cannot ask for (flushing to the disk, owners,
// opening a name without following a link, working inside a folder held
// open) uses the POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/numtext.h"
#include "core/runidentity.h"

namespace fs = std::filesystem;

namespace m8 {


// The most links the system follows in one name (Linux's MAXSYMLINKS).
constexpr int kLinksFollowed = 40;

fs::path FinalTarget(const fs::path& path, int* error) {
  if (error) *error = 0;
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  // Where the name leads to something, the system itself tells what.
#ifdef O_PATH
  if (const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC); fd >= 0) {
    fs::path found = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    ::close(fd);
    if (!ec && found.is_absolute() && fs::exists(fs::symlink_status(found, ec))) return found;
  } else if (errno == ELOOP) {
    if (error) *error = ELOOP;
    return path;
  }
#endif
  // A link to a name with nothing at it yet: followed link by link, as far
  // as the system would follow it.
  fs::path p = path;
  for (int hop = 0; hop < kLinksFollowed; ++hop) {
    fs::path link = fs::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link : p.parent_path() / link;
    if (!fs::is_symlink(p, ec)) return p;
  }
  if (error) *error = ELOOP;
  return path;
}

namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

// A temporary's name: the target's name, ".", twelve lower-case hex digits
// and ".tmp". The target's name is cut short (at a whole UTF-8 character)
// where the whole would pass the longest name the folder takes; the digits
// keep it apart from the temporaries of other files whose names begin alike.
//
// The digits number the temporaries of one file from kHeldFirst: two saves
// of one file at once take two numbers, each the lowest free one, and a
// save's leftover is found by its number where the folder cannot be listed
// (a folder its user may write but not read). A save holds its temporary
// locked (a per-open-file lock of the whole file, which the system lets go
// when the program ends, however it ends) from the moment it makes it until
// it is renamed or removed: a temporary that nobody holds is a killed
// save's, and the next save of the file, by any program, removes it.
//
// Earlier versions held no lock on theirs: numbered from 0, or drawn at
// random. Such a temporary goes only when it was last written before this
// run began; one written since may be a save of such a version at work.
constexpr size_t kTemporaryDigits = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr size_t kTemporaryTail = 1 + kTemporaryDigits + kTemporaryEnd.size();
constexpr unsigned long long kHeldFirst = 0xa00000000000ULL;
// Numbers a save may take (the lowest free one), and the earlier versions'
// numbers looked for by name.
constexpr unsigned long long kHeldNumbers = 1ULL << 16;
constexpr unsigned long long kEarlierNumbers = 64;
// Numbers of this version's temporaries looked for by name: the first ones,
// and after them as long as one after the other stands.
constexpr unsigned long long kHeldLookedFor = 64;
// A temporary just made, still empty, is left alone for this long: its save
// locks it the next moment.
constexpr auto kBirthGrace = std::chrono::minutes(1);

// The longest file name the folder takes.
size_t NameLimit(const fs::path& folder) {
  const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (n > 0) return static_cast<size_t>(n);
  return 255;
}

// The part of a temporary's name before its digits.
std::string TemporaryBase(const fs::path& target) {
  std::string name = target.filename().string();
  const size_t limit = NameLimit(target.parent_path());
  const size_t room = limit > kTemporaryTail ? limit - kTemporaryTail : 0;
  if (name.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

// The name of a temporary of `base` numbered `number`.
std::string TemporaryName(const std::string& base, unsigned long long number) {
  char part[24];
  std::snprintf(part, sizeof part, ".%012llx", number);
  return base + part + std::string(kTemporaryEnd);
}

// The number of a temporary's name of `base`; nullopt for any other name.
std::optional<unsigned long long> TemporaryNumber(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + kTemporaryTail) return std::nullopt;
  if (!name.starts_with(base) || name[base.size()] != '.' || !name.ends_with(kTemporaryEnd)) return std::nullopt;
  unsigned long long number = 0;
  for (const char c : name.substr(base.size() + 1, kTemporaryDigits)) {
    if (c >= '0' && c <= '9')
      number = number * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      number = number * 16 + static_cast<unsigned>(c - 'a' + 10);
    else
      return std::nullopt;
  }
  return number;
}

bool HeldKind(unsigned long long number) { return number >= kHeldFirst && number - kHeldFirst < kHeldNumbers; }

std::chrono::system_clock::time_point LastWritten(const struct stat& st) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

// An earlier version's temporary last written before this is left from a
// run that ended during its save: no save of this run made it. The second's
// margin allows for file times kept coarser than the clock; such a leftover
// goes at a later run.
const std::chrono::system_clock::time_point kLeftoverBefore =
    std::chrono::system_clock::now() - std::chrono::seconds(1);

bool WrittenBeforeThisRun(const struct stat& st) { return LastWritten(st) < kLeftoverBefore; }

// Takes the lock a save holds on its temporary (see kHeldFirst); false with
// errno set where another open file holds it or the system keeps no locks.
bool LockTemporary(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

bool HeldByAnother(int err) { return err == EAGAIN || err == EACCES; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Flushes a new file to the disk and closes it.
bool FinishDurably(std::FILE* f, bool ok, int* err) {
  if (ok && std::fflush(f) != 0) ok = false;
  if (!ok) *err = errno;
  if (ok && ::fsync(::fileno(f)) != 0) {
    *err = errno;
    ok = false;
  }
  if (std::fclose(f) != 0 && ok) {
    *err = errno;
    ok = false;
  }
  return ok;
}

// After a rename: the folder's entry itself reaches the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A folder held open while files are made, opened, replaced and renamed in
// it, so that what its name stands for cannot change in the middle. Opened
// for its name only where the system allows, so that a folder its user may
// write but not read (0300) is held as well.
class HeldFolder {
 public:
  explicit HeldFolder(const fs::path& folder) : path_(folder.empty() ? fs::path(".") : folder) {
#ifdef O_PATH
    fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    if (fd_ >= 0 && ::fstat(fd_, &status_) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) error_ = errno;
  }
  ~HeldFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int error() const { return error_; }
  const fs::path& path() const { return path_; }
  const struct stat& status() const { return status_; }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
  struct stat status_ {};
};

}  // namespace

std::FILE* OpenRegularFile(const std::string& path, OpenMode mode, std::string* why, bool* missing) {
  auto refuse = [&](std::string reason, bool nothing = false) -> std::FILE* {
    if (why) *why = std::move(reason);
    if (missing) *missing = nothing;
    return nullptr;
  };
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // of the file a link names
  const bool exists = !ec && fs::exists(st);
  // The system's own reason where it cannot tell what stands there (a folder
  // on the way that this user may not enter, a chain of links too long).
  if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) return refuse(ec.message());
  // Never opened: a device or a named pipe, which opening may change or keep
  // waiting.
  if (exists && !fs::is_regular_file(st)) return refuse("it is not a file");
  if (!exists && mode == OpenMode::Read) return refuse("it does not exist", true);
  if (missing) *missing = false;
  const fs::path named(path);
  const std::string name = named.filename().string();
  if (name.empty() || name == "." || name == "..") return refuse("it is not a file");
  const HeldFolder folder(named.parent_path());
  if (!folder.held()) return refuse(Reason(folder.error()), folder.error() == ENOENT);
  // Opened without waiting, and kept only when what was opened (whatever
  // came under the name meanwhile) is a regular file. Links are followed as
  // the system follows them, with the rights it gives this process.
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mode == OpenMode::Read ? O_RDONLY : O_WRONLY | O_APPEND);
  const int fd = ::openat(folder.fd(), name.c_str(), mode == OpenMode::Append ? flags | O_CREAT : flags, 0666);
  if (fd < 0) {
    const int err = errno;
    // ENXIO: a named pipe that no program reads.
    return err == ENXIO ? refuse("it is not a file") : refuse(Reason(err), err == ENOENT);
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return refuse("it is not a file");
  }
  // From here reads and writes wait for the disk as usual.
  if (const int now = ::fcntl(fd, F_GETFL); now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode == OpenMode::Read ? "rb" : "ab");
  if (!f) {
    const int err = errno;
    ::close(fd);
    return refuse(Reason(err));
  }
  return f;
}

bool MakeFolders(const std::string& path, std::string* error) {
  // The missing folders, nearest the one that stands last.
  std::vector<fs::path> missing;
  fs::path p = fs::path(path).lexically_normal();
  if (!p.empty() && !p.has_filename()) p = p.parent_path();  // a path ending in '/'
  std::error_code ec;
  while (!p.empty() && !fs::exists(fs::symlink_status(p, ec))) {
    missing.push_back(p);
    if (!p.has_parent_path() || p.parent_path() == p) break;
    p = p.parent_path();
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) && ec) {
      if (error) *error = ec.message();
      return false;
    }
  }
  if (!fs::is_directory(path, ec)) {
    if (error) *error = ec ? ec.message() : std::generic_category().message(ENOTDIR);
    return false;
  }
  return true;
}

namespace {

FileRead Refusal(ReadStatus status, std::string reason) {
  FileRead r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

// Opens an existing file for reading, or says why it cannot be.
std::FILE* OpenForReading(const std::string& path, const OpenRefusal& refused, FileRead* result) {
  std::string why;
  bool missing = false;
  std::FILE* f = OpenRegularFile(path, OpenMode::Read, &why, &missing);
  if (!f) {
    *result = Refusal(missing ? ReadStatus::Missing : ReadStatus::Unreadable, why);
    return nullptr;
  }
  if (refused && refused(path)) {
    std::fclose(f);
    *result = Refusal(ReadStatus::Unreadable, Reason(EACCES));
    return nullptr;
  }
  return f;
}

}  // namespace

FileRead ReadFileChecked(const std::string& path, size_t maxBytes, const OpenRefusal& refused) {
  FileRead result;
  std::FILE* f = OpenForReading(path, refused, &result);
  if (!f) return result;
  auto tooLarge = [&] {
    return Refusal(ReadStatus::TooLarge, "it is larger than " + std::to_string(maxBytes) + " bytes");
  };
  // A file known to be too large is not read at all.
  struct stat opened {};
  if (::fstat(::fileno(f), &opened) == 0 && static_cast<uintmax_t>(opened.st_size) > maxBytes) {
    std::fclose(f);
    return tooLarge();
  }
  result.status = ReadStatus::Ok;
  char buffer[1 << 14];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (result.bytes.size() + got > maxBytes) {
      result = tooLarge();
      break;
    }
    result.bytes.append(buffer, got);
  }
  if (std::ferror(f)) result = Refusal(ReadStatus::Unreadable, Reason(errno));
  std::fclose(f);
  return result;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileRead r = ReadFileChecked(path, maxBytes);
  if (r.status != ReadStatus::Ok) return std::nullopt;
  return std::move(r.bytes);
}

FileRead ReadLeadingLines(const std::string& path, size_t maxLines, size_t maxLineBytes,
                          const OpenRefusal& refused) {
  FileRead result;
  std::FILE* f = OpenForReading(path, refused, &result);
  if (!f) return result;
  result.status = ReadStatus::Ok;
  std::string& out = result.bytes;
  size_t lines = 0, lineStart = 0;
  bool inLine = false, afterCr = false;
  bool cut = false;
  auto endLine = [&] {
    // A cut line ends on a whole UTF-8 character.
    if (cut) {
      size_t k = out.size();
      while (k > lineStart && out.size() - k < 3 && (static_cast<unsigned char>(out[k - 1]) & 0xC0) == 0x80) --k;
      if (k > lineStart) {
        const auto lead = static_cast<unsigned char>(out[k - 1]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (out.size() - (k - 1) < need) out.resize(k - 1);
      }
    }
    out += "\r\n";
    ++lines;
    inLine = false;
    cut = false;
  };
  char buffer[1 << 14];
  size_t got;
  while (lines < maxLines && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    for (size_t i = 0; i < got && lines < maxLines; ++i) {
      const char c = buffer[i];
      const bool lf = c == '\n';
      if (lf && afterCr) {  // the LF of a CR LF
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (lf || afterCr) {
        if (!inLine) lineStart = out.size();
        endLine();
        continue;
      }
      if (!inLine) {
        lineStart = out.size();
        inLine = true;
      }
      if (out.size() - lineStart < maxLineBytes)
        out += c;
      else
        cut = true;
    }
  }
  if (std::ferror(f)) result = Refusal(ReadStatus::Unreadable, Reason(errno));
  else if (inLine && lines < maxLines) endLine();
  std::fclose(f);
  return result;
}

namespace {

std::string WriteFailure(const std::string& path, const std::string& what) {
  return "cannot write \"" + path + "\": " + what;
}

std::string OthersFile(uid_t owner) { return "the file belongs to another user (" + UserName(owner) + ")"; }

// What a replacement of a path replaces: the entry `name` of `folder` (held
// open), the file a link at the path names. `old` is what stands there now
// where `had` is set.
struct Replaced {
  std::unique_ptr<HeldFolder> linkFolder;  // the folder of the link's target
  std::unique_ptr<HeldFolder> ownFolder;   // the path's own folder
  const HeldFolder* folder = nullptr;
  fs::path target;
  std::string name;
  struct stat old {};
  bool had = false;
};

// Finds what replacing `path` replaces: a link is followed as the system
// follows it, to the folder, held open, that the new file goes to. False
// with the reason where there is none (a folder that cannot be opened, a
// chain of links the system does not follow to its end).
bool FindReplaced(const std::string& path, Replaced* r, std::string* why) {
  auto refuse = [&](int err) {
    *why = Reason(err);
    return false;
  };
  const fs::path named(path);
  r->ownFolder = std::make_unique<HeldFolder>(named.parent_path());
  if (!r->ownFolder->held()) return refuse(r->ownFolder->error());
  const HeldFolder& own = *r->ownFolder;
  struct stat entry {};
  const bool linked = ::fstatat(own.fd(), named.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(entry.st_mode);
  int err = 0;
  r->target = linked ? FinalTarget(named, &err) : named;
  if (err != 0) return refuse(err);
  r->folder = &own;
  if (linked) {
    r->linkFolder = std::make_unique<HeldFolder>(r->target.parent_path());
    if (!r->linkFolder->held()) return refuse(r->linkFolder->error());
    r->folder = r->linkFolder.get();
  }
  r->name = r->target.filename().string();
  r->had = ::fstatat(r->folder->fd(), r->name.c_str(), &r->old, AT_SYMLINK_NOFOLLOW) == 0;
  return true;
}

// Whether the temporary `name` of `folder` (`found` its status), one of
// this version's, is a killed save's: once it is locked here, nobody holds
// it, and the name still names it. A temporary just made and still empty
// may be one whose save is about to lock it, and stays for kBirthGrace.
// Where the system keeps no locks, it is judged as an earlier version's.
void RemoveIfAbandoned(const HeldFolder& folder, const std::string& name, const struct stat& found) {
  const int fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {}, named {};
  const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(opened, found);
  const bool locked = same && LockTemporary(fd);
  const bool judged = locked || (same && !HeldByAnother(errno));
  const bool abandoned = locked ? opened.st_size > 0 || std::chrono::system_clock::now() - LastWritten(opened) >=
                                                            kBirthGrace
                                : judged && WrittenBeforeThisRun(opened);
  // Held locked from the look to the removal, so that the name names the
  // file judged: no other program removes it meanwhile, nor makes another.
  if (abandoned && ::fstatat(folder.fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened))
    ::unlinkat(folder.fd(), name.c_str(), 0);
  ::close(fd);
}

// Removes the leftover temporaries of the file `target` of `folder` (see
// kHeldFirst): plain files of exactly the names a temporary of it gets.
// Those of this version, and the earlier version's numbered ones, are looked
// for by name, so that a folder its user may not list is cleared as well;
// the others where the folder can be listed. A file that only looks like
// one, or a save at work holds, is left alone.
void RemoveLeftoverTemporaries(const HeldFolder& folder, const fs::path& target) {
  const std::string base = TemporaryBase(target);
  std::vector<std::string> names;
  auto stands = [&](const std::string& name) {
    struct stat st {};
    return ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  };
  for (unsigned long long n = 0; n < kEarlierNumbers; ++n) names.push_back(TemporaryName(base, n));
  for (unsigned long long n = 0; n < kHeldNumbers; ++n) {
    std::string name = TemporaryName(base, kHeldFirst + n);
    if (n >= kHeldLookedFor && !stands(name)) break;
    names.push_back(std::move(name));
  }
  std::error_code ec;
  for (fs::directory_iterator it(folder.path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (TemporaryNumber(name, base) && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (HeldKind(*TemporaryNumber(name, base)))
      RemoveIfAbandoned(folder, name, st);
    else if (WrittenBeforeThisRun(st))
      ::unlinkat(folder.fd(), name.c_str(), 0);
  }
}

// Makes a new temporary of `target` in its folder under the lowest of its
// numbers that no file has, and locks it (see kHeldFirst). Made exclusively,
// never through a link, so neither a user's file of that name nor another
// program's temporary is ever written. One that another program's look took
// hold of before the lock could be taken is left to it (empty, it goes
// later), and the next number is taken.
int CreateTemporary(const HeldFolder& folder, const fs::path& target, std::string* tmp, int* err) {
  const std::string base = TemporaryBase(target);
  for (unsigned long long n = 0; n < kHeldNumbers; ++n) {
    *tmp = TemporaryName(base, kHeldFirst + n);
    const int fd =
        ::openat(folder.fd(), tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      *err = errno;
      if (*err != EEXIST) break;
      continue;
    }
    // Where the system keeps no locks, the temporary goes unlocked.
    struct stat opened {}, named {};
    const bool mine = (LockTemporary(fd) || !HeldByAnother(errno)) && ::fstat(fd, &opened) == 0 &&
                      ::fstatat(folder.fd(), tmp->c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      SameFile(opened, named);
    if (mine) return fd;
    ::close(fd);
    *err = EEXIST;
  }
  tmp->clear();
  return -1;
}

// Gives a new file the owner and group of the file it is to replace; a
// file that was not there stays as the system made it, this user's. The
// owner's own file keeps its owner and, where the group is one the owner
// may not give a file, takes the owner's group. False, with the reason,
// where the file would become another user's.
bool KeepOwner(int fd, const Replaced& r, std::string* why) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return true;
  if (!r.had || !S_ISREG(r.old.st_mode)) return true;
  const struct stat& old = r.old;
  if (old.st_uid == now.st_uid && old.st_gid == now.st_gid) return true;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || old.st_uid == now.st_uid) return true;
  *why = OthersFile(old.st_uid);
  return false;
}

// Writes a file through a fresh temporary beside it (filled by fill, which
// answers whether it wrote everything) and renames it over the old one. All
// of it happens in the folder held open, and the temporary stays locked
// until it is renamed or removed (a second descriptor of it keeps the lock
// when the written one is closed).
template <typename Fill>
bool ReplaceThrough(const std::string& path, Fill&& fill, std::string* error) {
  if (!IsReplaceable(path, error)) return false;
  Replaced r;
  std::string tmp;
  int keep = -1;
  auto fail = [&](const std::string& what) {
    if (error) *error = WriteFailure(path, what);
    if (!tmp.empty()) ::unlinkat(r.folder->fd(), tmp.c_str(), 0);
    if (keep >= 0) ::close(keep);
    return false;
  };
  if (std::string why; !FindReplaced(path, &r, &why)) return fail(why);
  const HeldFolder& folder = *r.folder;
  RemoveLeftoverTemporaries(folder, r.target);
  int err = 0;
  const int fd = CreateTemporary(folder, r.target, &tmp, &err);
  if (fd < 0) return fail(Reason(err));
  keep = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (keep < 0) {
    err = errno;
    ::close(fd);
    return fail(Reason(err));
  }
  if (std::string why; !KeepOwner(fd, r, &why)) {
    ::close(fd);
    return fail(why);
  }
  // The permissions of the file replaced, given once the owner is.
  if (r.had && S_ISREG(r.old.st_mode)) ::fchmod(fd, r.old.st_mode & 07777);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    err = errno;
    ::close(fd);
    return fail(Reason(err));
  }
  errno = 0;
  std::string why;
  const bool filled = fill(f, &why);
  if (!filled && why.empty()) err = errno;
  if (!FinishDurably(f, filled, &err)) return fail(why.empty() ? Reason(err) : why);
  if (::renameat(folder.fd(), tmp.c_str(), folder.fd(), r.name.c_str()) != 0) return fail(Reason(errno));
  ::close(keep);
  SyncFolder(folder.path());
  return true;
}

}  // namespace

bool IsProtectedFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // of the file a link names
  if (ec || !fs::is_regular_file(st)) return false;
  // The permission bits, not the system's verdict alone: the system lets an
  // administrator write any file, yet the user's protection still holds.
  std::string why = "the file is read-only";
  bool refused = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
  if (!refused && ::access(path.c_str(), W_OK) != 0 && errno == EACCES) {
    refused = true;
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_uid != ::geteuid()) why = OthersFile(named.st_uid);
  }
  if (refused && error) *error = WriteFailure(path, why);
  return refused;
}

bool IsReplaceable(const std::string& path, std::string* error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // of the file a link names
  std::string what;
  if (ec.value() == ELOOP) {
    if (error) *error = WriteFailure(path, ec.message());
    return false;
  }
  if (!ec && fs::exists(st)) switch (st.type()) {
      case fs::file_type::regular: break;
      case fs::file_type::directory: what = "a folder"; break;
      case fs::file_type::fifo: what = "a named pipe"; break;
      case fs::file_type::socket: what = "a socket"; break;
      case fs::file_type::block:
      case fs::file_type::character: what = "a device"; break;
      default: what = "no ordinary file"; break;
    }
  if (!what.empty()) {
    if (error) *error = WriteFailure(path, "it is " + what + ", not a file");
    return false;
  }
  if (IsProtectedFile(path, error)) return false;
  // Only an administrator may give a file to another user.
  struct stat named {};
  if (!ec && fs::exists(st) && ::geteuid() != 0 && ::stat(path.c_str(), &named) == 0 && named.st_uid != ::geteuid()) {
    if (error) *error = WriteFailure(path, OthersFile(named.st_uid));
    return false;
  }
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error) {
  return ReplaceThrough(
      path,
      [&](std::FILE* f, std::string*) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); },
      error);
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool CopyWholeFile(const std::string& from, const std::string& to, std::string* error) {
  const OpenFile in(OpenRegularFile(from, OpenMode::Read));
  if (!in) {
    if (error) *error = "cannot read \"" + from + "\"";
    return false;
  }
  return ReplaceThrough(
      to,
      [&](std::FILE* f, std::string* why) {
        std::vector<char> buffer(1u << 16);
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
          if (std::fwrite(buffer.data(), 1, got, f) != got) return false;
        const bool bad = std::ferror(in.get()) != 0;
        if (bad) *why = "reading \"" + from + "\" failed";
        return !bad;
      },
      error);
}

bool SetFileAside(const std::string& path, std::string_view suffix, std::string* error) {
  const std::string aside = path + std::string(suffix);
  if (IsProtectedFile(path, error) || IsProtectedFile(aside, error)) return false;
  const fs::path named(path);
  const HeldFolder folder(named.parent_path());
  const std::string from = named.filename().string(), to = from + std::string(suffix);
  // The rename takes the names themselves, never what a link names.
  if (!folder.held() || ::renameat(folder.fd(), from.c_str(), folder.fd(), to.c_str()) != 0) {
    if (error) *error = WriteFailure(aside, Reason(folder.held() ? errno : folder.error()));
    return false;
  }
  SyncFolder(folder.path());
  return true;
}

std::string ResolvePath(const std::string& folder, std::string_view relative) {
  fs::path cur = folder.empty() ? fs::path(".") : fs::path(folder);
  std::string part;
  auto step = [&](const std::string& name) {
    if (name.empty()) return;
    fs::path exact = cur / name;
    std::error_code ec;
    if (!fs::exists(exact, ec) && fs::is_directory(cur, ec)) {
      const std::string want = ToLower(name);
      for (const auto& e : fs::directory_iterator(cur, ec))
        if (ToLower(e.path().filename().string()) == want) {
          cur = e.path();
          return;
        }
    }
    cur = exact;
  };
  for (char c : relative) {
    if (c == '/' || c == '\\') {
      step(part);
      part.clear();
    } else {
      part += c;
    }
  }
  step(part);
  return cur.generic_string();
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 32) return false;
  }
  return true;
}

}  // namespace m8
