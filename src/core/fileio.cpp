#include "core/fileio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <system_error>
#include <vector>

// Flushing a file to the disk is the one thing the standard library cannot
// ask for; on POSIX systems the calls are used directly.
#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#define M8_HAVE_POSIX 1
#else
#define M8_HAVE_POSIX 0
#endif

#include "core/numtext.h"

namespace fs = std::filesystem;

namespace m8 {


// The file a path finally names, following symbolic links (a relative link
// counts from the link's own folder). A chain that does not end within a few
// links is left as it is; the write then fails with the system's reason.
fs::path FinalTarget(const fs::path& path) {
  fs::path p = path;
  for (int hop = 0; hop < 32; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) return p;
    fs::path link = fs::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

// A temporary's name: the target's name, ".", twelve lower-case hex digits
// (eight random, four counting) and ".tmp". The target's name is cut short
// (at a whole UTF-8 character) where the whole would pass the longest name
// the folder takes; the digits keep it apart from the temporaries of other
// files whose names begin alike.
constexpr size_t kTemporaryDigits = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr size_t kTemporaryTail = 1 + kTemporaryDigits + kTemporaryEnd.size();

// The longest file name the folder takes.
size_t NameLimit([[maybe_unused]] const fs::path& folder) {
#if M8_HAVE_POSIX
  const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (n > 0) return static_cast<size_t>(n);
#endif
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

bool IsTemporaryName(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + kTemporaryTail) return false;
  if (!name.starts_with(base) || name[base.size()] != '.' || !name.ends_with(kTemporaryEnd)) return false;
  const std::string_view digits = name.substr(base.size() + 1, kTemporaryDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A temporary last written before this is left from a run that ended during
// its save: no save of this run made it. The second's margin allows for file
// times kept coarser than the clock; such a leftover goes at a later run.
const fs::file_time_type kLeftoverBefore = fs::file_time_type::clock::now() - std::chrono::seconds(1);

// Removes the leftover temporaries of `target` (see kLeftoverBefore): plain
// files of exactly the names CreateTemporary gives. A file that only looks
// like one, or was written during this run, is left alone.
void RemoveLeftoverTemporaries(const fs::path& target) {
  const std::string name = TemporaryBase(target);
  std::vector<fs::path> leftovers;
  std::error_code ec;
  fs::directory_iterator it(target.has_parent_path() ? target.parent_path() : fs::path("."), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (!IsTemporaryName(p.filename().string(), name)) continue;
    std::error_code e;
    if (!fs::is_regular_file(fs::symlink_status(p, e))) continue;
    const fs::file_time_type written = fs::last_write_time(p, e);
    if (!e && written < kLeftoverBefore) leftovers.push_back(p);
  }
  for (const fs::path& p : leftovers) fs::remove(p, ec);
}

// Creates a new file beside the target under a name no other file has (see
// kTemporaryDigits). Opened exclusively, so neither a user's file of that
// name nor another program's temporary is ever written.
std::FILE* CreateTemporary(const fs::path& target, std::string* tmp, int* err) {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const std::string base = TemporaryBase(target);
  for (int attempt = 0; attempt < 64; ++attempt) {
    char part[20];
    std::snprintf(part, sizeof part, ".%08x%04x", static_cast<unsigned>(rd()), (counter++) & 0xFFFFu);
    *tmp = (target.parent_path() / (base + part + std::string(kTemporaryEnd))).string();
    // "x": fails when the name exists (C11 and every C++17 library).
    if (std::FILE* f = std::fopen(tmp->c_str(), "wbx")) return f;
    *err = errno;
    if (*err != EEXIST) break;
  }
  tmp->clear();
  return nullptr;
}

// Flushes a new file to the disk and closes it.
bool FinishDurably(std::FILE* f, bool ok, int* err) {
  if (ok && std::fflush(f) != 0) ok = false;
  if (!ok) *err = errno;
#if M8_HAVE_POSIX
  if (ok && ::fsync(::fileno(f)) != 0) {
    *err = errno;
    ok = false;
  }
#endif
  if (std::fclose(f) != 0 && ok) {
    *err = errno;
    ok = false;
  }
  return ok;
}

// After a rename: the folder's entry itself reaches the disk.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#if M8_HAVE_POSIX
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

#if M8_HAVE_POSIX
// The owner and group that what this process makes in `folder` is to have:
// those of the folder, where this process is an administrator's and the
// folder another user's. False where what it makes stays its own.
bool FolderOwner(const fs::path& folder, struct stat* owner) {
  if (::geteuid() != 0) return false;
  return ::stat(folder.empty() ? "." : folder.c_str(), owner) == 0 && owner->st_uid != 0;
}
#endif

}  // namespace

void GiveToFolderOwner([[maybe_unused]] int fd, [[maybe_unused]] const std::string& folder) {
#if M8_HAVE_POSIX
  struct stat owner {};
  if (!FolderOwner(folder, &owner)) return;
  // Where the system keeps no owners (a memory card, say), it stays as made.
  [[maybe_unused]] const int kept = ::fchown(fd, owner.st_uid, owner.st_gid);
#endif
}

std::FILE* OpenRegularFile(const std::string& path, OpenMode mode, std::string* why, bool* missing) {
  auto refuse = [&](std::string reason, bool nothing = false) -> std::FILE* {
    if (why) *why = std::move(reason);
    if (missing) *missing = nothing;
    return nullptr;
  };
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // of the file a link names
  const bool exists = !ec && fs::exists(st);
  // Never opened: a device or a named pipe, which opening may change or keep
  // waiting.
  if (exists && !fs::is_regular_file(st)) return refuse("it is not a file");
  if (!exists && mode == OpenMode::Read) return refuse("it does not exist", true);
  if (missing) *missing = false;
#if M8_HAVE_POSIX
  // Opened without waiting, and kept only when what was opened (whatever
  // came under the name meanwhile) is a regular file.
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mode == OpenMode::Read ? O_RDONLY : O_WRONLY | O_APPEND);
  int fd = -1;
  bool made = false;
  if (!exists) {
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    made = fd >= 0;
    if (fd < 0 && errno != EEXIST) return refuse(Reason(errno));
  }
  if (fd < 0) fd = ::open(path.c_str(), mode == OpenMode::Read ? flags : flags | O_CREAT, 0666);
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
  if (made) GiveToFolderOwner(fd, fs::path(path).parent_path().string());
  // From here reads and writes wait for the disk as usual.
  if (const int now = ::fcntl(fd, F_GETFL); now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode == OpenMode::Read ? "rb" : "ab");
  if (!f) {
    const int err = errno;
    ::close(fd);
    return refuse(Reason(err));
  }
  return f;
#else
  std::FILE* f = std::fopen(path.c_str(), mode == OpenMode::Read ? "rb" : "ab");
  if (!f) return refuse(Reason(errno));
  return f;
#endif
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
#if M8_HAVE_POSIX
    const int fd = ::open(it->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      GiveToFolderOwner(fd, it->parent_path().string());
      ::close(fd);
    }
#endif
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
  std::error_code ec;
  if (const auto size = fs::file_size(path, ec); !ec && size > maxBytes) {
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

#if M8_HAVE_POSIX
// A user's name for a message, its number where there is none.
std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return "user " + std::to_string(uid);
}

std::string OthersFile(uid_t owner) { return "the file belongs to another user (" + UserName(owner) + ")"; }

// Gives a new file the owner and group of the file it is to replace; a
// file that was not there gets those of its folder where FolderOwner says
// so. The owner's own file keeps its owner and, where the group is one the
// owner may not give a file, takes the owner's group. False, with the
// reason, where the file would become another user's.
bool KeepOwner(int fd, const fs::path& target, std::string* why) {
  struct stat old {}, now {};
  if (::fstat(fd, &now) != 0) return true;
  if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
    GiveToFolderOwner(fd, target.parent_path().string());
    return true;
  }
  if (old.st_uid == now.st_uid && old.st_gid == now.st_gid) return true;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || old.st_uid == now.st_uid) return true;
  *why = OthersFile(old.st_uid);
  return false;
}
#endif

// Writes a file through a fresh temporary beside it (filled by fill, which
// answers whether it wrote everything) and renames it over the old one.
template <typename Fill>
bool ReplaceThrough(const std::string& path, Fill&& fill, std::string* error) {
  if (!IsReplaceable(path, error)) return false;
  const fs::path target = FinalTarget(path);
  std::string tmp;
  auto fail = [&](const std::string& what) {
    if (error) *error = WriteFailure(path, what);
    std::error_code ec;
    if (!tmp.empty()) fs::remove(tmp, ec);
    return false;
  };
  RemoveLeftoverTemporaries(target);
  int err = 0;
  std::FILE* f = CreateTemporary(target, &tmp, &err);
  if (!f) return fail(Reason(err));
#if M8_HAVE_POSIX
  if (std::string why; !KeepOwner(::fileno(f), target, &why)) {
    std::fclose(f);
    return fail(why);
  }
#endif
  errno = 0;
  std::string why;
  const bool filled = fill(f, &why);
  if (!filled && why.empty()) err = errno;
  if (!FinishDurably(f, filled, &err)) return fail(why.empty() ? Reason(err) : why);
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(tmp, old.permissions(), ec);
  fs::rename(tmp, target, ec);
  if (ec) return fail(ec.message());
  SyncFolder(target.parent_path());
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
#if M8_HAVE_POSIX
  if (!refused && ::access(path.c_str(), W_OK) != 0 && errno == EACCES) {
    refused = true;
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_uid != ::geteuid()) why = OthersFile(named.st_uid);
  }
#endif
  if (refused && error) *error = WriteFailure(path, why);
  return refused;
}

bool IsReplaceable(const std::string& path, std::string* error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // of the file a link names
  if (ec || !fs::exists(st)) return true;           // a new file (or the write says why not)
  std::string what;
  switch (st.type()) {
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
#if M8_HAVE_POSIX
  // Only an administrator may give a file to another user.
  struct stat named {};
  if (::geteuid() != 0 && ::stat(path.c_str(), &named) == 0 && named.st_uid != ::geteuid()) {
    if (error) *error = WriteFailure(path, OthersFile(named.st_uid));
    return false;
  }
#endif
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
