#include "core/runidentity.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/version.h"

namespace fs = std::filesystem;

namespace m8 {

namespace {

// The "nogroup" of most systems: the group of a user the database does not
// know, where nothing better is known.
constexpr gid_t kNoGroup = 65534;

std::string Reason(int err) { return std::generic_category().message(err); }

// The user database's entry of `uid`; nullptr where there is none.
const passwd* UserEntry(uid_t uid, passwd* entry, std::vector<char>* buffer) {
  buffer->assign(16384, '\0');
  passwd* found = nullptr;
  if (::getpwuid_r(uid, entry, buffer->data(), buffer->size(), &found) != 0) return nullptr;
  return found;
}

// The groups the database gives `name`, `group` first.
std::vector<gid_t> GroupsOf(const char* name, gid_t group) {
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 8; ++tries) {
    int n = static_cast<int>(groups.size());
    if (::getgrouplist(name, group, groups.data(), &n) >= 0) {
      groups.resize(static_cast<size_t>(n));
      return groups;
    }
    groups.resize(static_cast<size_t>(std::max(n, static_cast<int>(groups.size()) * 2)));
  }
  return {group};
}

// The data folder as Qt's AppDataLocation names it for the program.
std::string DataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + kProgramName;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0]) home = h;
  passwd entry{};
  std::vector<char> buffer;
  if (home.empty())
    if (const passwd* found = UserEntry(::geteuid(), &entry, &buffer); found && found->pw_dir) home = found->pw_dir;
  return home + "/.local/share/" + kProgramName;
}

// The display's authority file, where the run has one: XAUTHORITY, or the
// one X reads under HOME. Empty where there is no display or no such file.
std::string AuthorityFile() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !display[0]) return {};
  std::string file;
  if (const char* xauthority = std::getenv("XAUTHORITY"); xauthority && xauthority[0]) file = xauthority;
  else if (const char* home = std::getenv("HOME"); home && home[0]) file = std::string(home) + "/.Xauthority";
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 ? file : std::string();
}

// A line saying that the display's authority file (`file`, seen before the
// identity was taken) cannot be read as `user`; empty where it can.
std::string DisplayWarning(const std::string& file, uid_t user) {
  if (file.empty() || ::access(file.c_str(), R_OK) == 0) return {};
  const int err = errno;
  return std::string(kProgramName) + ": the display " + std::getenv("DISPLAY") +
         " may refuse the window: its authority file \"" + file + "\" cannot be read as " + UserName(user) + " (" +
         Reason(err) + ").";
}

}  // namespace

std::string UserName(uid_t uid) {
  passwd entry{};
  std::vector<char> buffer;
  if (const passwd* found = UserEntry(uid, &entry, &buffer); found && found->pw_name) return found->pw_name;
  return "user " + std::to_string(uid);
}

std::optional<uid_t> HandedToUser(const std::string& path, gid_t* group) {
  std::error_code ec;
  fs::path whole = fs::absolute(fs::path(path), ec);
  if (ec) return std::nullopt;
  whole = whole.lexically_normal();
  fs::path way;
  for (const fs::path& part : whole) {
    way /= part;
    struct stat entry {};
    if (::lstat(way.c_str(), &entry) != 0) return std::nullopt;
    struct stat named = entry;
    if (S_ISLNK(entry.st_mode) && entry.st_uid == 0 && ::stat(way.c_str(), &named) != 0) return std::nullopt;
    for (const struct stat* st : {&entry, &named})
      if (st->st_uid != 0) {
        if (group) *group = st->st_gid;
        return st->st_uid;
      }
  }
  return std::nullopt;
}

bool TakeIdentity(uid_t user, gid_t fallbackGroup, std::string* error) {
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + ": " + Reason(err);
    return false;
  };
  passwd entry{};
  std::vector<char> buffer;
  const passwd* known = UserEntry(user, &entry, &buffer);
  const gid_t group = known ? known->pw_gid : fallbackGroup;
  std::vector<gid_t> groups = known && known->pw_name ? GroupsOf(known->pw_name, group) : std::vector<gid_t>{group};
  if (::setgroups(groups.size(), groups.data()) != 0) return fail("setting the groups", errno);
  if (::setresgid(group, group, group) != 0) return fail("setting the group", errno);
  if (::setresuid(user, user, user) != 0) return fail("setting the user", errno);
  // It holds: every id is the user's, the groups are the user's, and root's
  // cannot be had again.
  uid_t ruid, euid, suid;
  gid_t rgid, egid, sgid;
  if (::getresuid(&ruid, &euid, &suid) != 0 || ::getresgid(&rgid, &egid, &sgid) != 0)
    return fail("reading the ids back", errno);
  if (ruid != user || euid != user || suid != user || rgid != group || egid != group || sgid != group)
    return fail("the ids did not change", EPERM);
  std::vector<gid_t> now(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
  if (::getgroups(static_cast<int>(now.size()), now.data()) != static_cast<int>(now.size()))
    return fail("reading the groups back", errno);
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  if (now != groups) return fail("the groups did not change", EPERM);
  if (user != 0 && (::setuid(0) == 0 || ::seteuid(0) == 0)) return fail("root's rights came back", EPERM);
  return true;
}

RunIdentity TakeFilesOwnersIdentity(const std::string& programFolder, std::string* message) {
  if (::geteuid() != 0) return RunIdentity::Own;
  struct stat st {};
  const bool installed = ::lstat((programFolder + "/" + kInstallListName).c_str(), &st) == 0;
  gid_t group = 0;
  std::optional<uid_t> user;
  if (!installed) {
    // A portable copy: its own folder keeps the files where it may.
    user = HandedToUser(programFolder, &group);
    if (!user && ::stat(programFolder.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) &&
        ::access(programFolder.c_str(), W_OK) == 0)
      return RunIdentity::Own;
  }
  if (!user) user = HandedToUser(DataFolder(), &group);
  if (!user) return RunIdentity::Own;
  const std::string authority = AuthorityFile();
  std::string why;
  if (!TakeIdentity(*user, group != 0 ? group : kNoGroup, &why)) {
    if (message)
      *message = std::string(kProgramName) + ": root's run keeps its files in a folder of " + UserName(*user) +
                 "'s, and cannot take on that user's identity (" + why + "); it does not start.";
    return RunIdentity::Failed;
  }
  // Root's own runtime folder is not the user's to use: Qt makes one of the
  // user's own.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && (::stat(runtime, &st) != 0 || st.st_uid != *user))
    ::unsetenv("XDG_RUNTIME_DIR");
  if (message) *message = DisplayWarning(authority, *user);
  return RunIdentity::Taken;
}

std::string ProgramFolderOf(const char* argv0) {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) program = fs::weakly_canonical(fs::path(argv0), ec);
  return program.parent_path().string();
}

}  // namespace m8
