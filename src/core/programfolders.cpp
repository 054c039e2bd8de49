#include "core/programfolders.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <vector>

#include "core/version.h"

namespace m8 {

namespace {

// Linux follows at most this many links in one lookup.
constexpr int kMostLinks = 40;

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string DatabaseHome(uid_t uid) {
  passwd entry{};
  std::vector<char> buffer;
  const passwd* found = UserEntry(uid, &entry, &buffer);
  return found && found->pw_dir && found->pw_dir[0] == '/' ? std::string(found->pw_dir) : std::string("/");
}

std::string Joined(const std::string& folder, const char* name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + name;
}

std::string PathOf(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) path += "/" + name;
  return path.empty() ? "/" : path;
}

std::deque<std::string> NamesOf(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Who a folder's POSIX access list (or the default list its new entries
// get) lets write, besides its owner: Linux keeps them as an extended
// attribute, a version and then (tag, permissions, id) entries.
struct ListWriters {
  bool present = false;      // the folder has such a list
  bool owningGroup = false;  // its group may write (with a list, the mode's group bits are the mask)
  bool everyone = false;
  std::vector<uid_t> users;
  std::vector<gid_t> groups;
};

ListWriters ListWritersOf(const std::string& path, const char* list) {
  constexpr uint32_t kVersion = 2;
  constexpr uint16_t kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20, kWrite = 0x02;
  ListWriters writers;
  std::vector<unsigned char> bytes(4 + 8 * 64);
  ssize_t got;
  while ((got = ::lgetxattr(path.c_str(), list, bytes.data(), bytes.size())) < 0 && errno == ERANGE) {
    const ssize_t size = ::lgetxattr(path.c_str(), list, nullptr, 0);
    if (size <= 0) return writers;
    bytes.resize(static_cast<size_t>(size));
  }
  auto number = [&](size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;) value = (value << 8) | bytes[at + i];
    return value;
  };
  if (got < 4 || number(0, 4) != kVersion) return writers;
  writers.present = true;
  const size_t entries = (static_cast<size_t>(got) - 4) / 8;
  uint32_t mask = 0x07;
  for (size_t i = 0; i < entries; ++i)
    if (number(4 + 8 * i, 2) == kMask) mask = number(4 + 8 * i + 2, 2);
  for (size_t i = 0; i < entries; ++i) {
    const uint32_t tag = number(4 + 8 * i, 2), permissions = number(4 + 8 * i + 2, 2), id = number(4 + 8 * i + 4, 4);
    const bool writes = (permissions & mask & kWrite) != 0;
    if (tag == kUser && writes) writers.users.push_back(static_cast<uid_t>(id));
    if (tag == kGroup && writes) writers.groups.push_back(static_cast<gid_t>(id));
    if (tag == kOwningGroup && writes) writers.owningGroup = true;
    if (tag == kOther && (permissions & kWrite)) writers.everyone = true;
  }
  return writers;
}

// Who may make, remove or rename what is in a folder (`folder` its status,
// `list` its access list, `where` the name in messages), besides its owner:
// its group where the group may write, every user where all may, and those
// its access list names. A user the list names is taken with no group of
// the folder's.
void AddFolderWriters(PathHands* hands, const std::string& where, const struct stat& folder,
                      const ListWriters& list) {
  const bool groupWrites = list.present ? list.owningGroup : (folder.st_mode & S_IWGRP) != 0;
  if (groupWrites) hands->groups.try_emplace(folder.st_gid, where);
  for (const uid_t user : list.users)
    if (user != 0) hands->users.try_emplace(user, where, 0);
  for (const gid_t group : list.groups) hands->groups.try_emplace(group, where);
  if ((folder.st_mode & S_IWOTH) && hands->everyone.empty()) hands->everyone = where;
}

// `where` names an entry of the folder `path` (`folder` its status): who
// besides root may change what it is. `entry` is the entry, nullptr where it
// is missing.
void AddChangers(PathHands* hands, const std::string& where, const std::string& path, const struct stat& folder,
                 const struct stat* entry) {
  auto user = [&](uid_t uid, gid_t gid) {
    if (uid != 0) hands->users.try_emplace(uid, where, gid);
  };
  user(folder.st_uid, folder.st_gid);
  const bool sticky = (folder.st_mode & S_ISVTX) != 0;
  const ListWriters list =
      (folder.st_mode & S_IWGRP) ? ListWritersOf(path, "system.posix_acl_access") : ListWriters{};
  if (sticky && entry) {
    // A sticky folder's entry is changed only by its owner (and the
    // folder's), where that owner may write in the folder at all.
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) user(entry->st_uid, entry->st_gid);
    return;
  }
  AddFolderWriters(hands, where, folder, list);
  if (!entry) {
    // What is made there gets the folder's default list: whoever it lets
    // write may change what the run makes.
    const ListWriters made = ListWritersOf(path, "system.posix_acl_default");
    for (const uid_t other : made.users) user(other, 0);
    for (const gid_t group : made.groups) hands->groups.try_emplace(group, where);
    if (made.owningGroup && (folder.st_mode & S_ISGID)) hands->groups.try_emplace(folder.st_gid, where);
    if (made.everyone && hands->everyone.empty()) hands->everyone = where;
  }
}

}  // namespace

const passwd* UserEntry(uid_t uid, passwd* entry, std::vector<char>* buffer) {
  buffer->assign(16384, '\0');
  passwd* found = nullptr;
  if (::getpwuid_r(uid, entry, buffer->data(), buffer->size(), &found) != 0) return nullptr;
  return found;
}

std::string UserName(uid_t uid) {
  passwd entry{};
  std::vector<char> buffer;
  if (const passwd* found = UserEntry(uid, &entry, &buffer); found && found->pw_name) return found->pw_name;
  return "user " + std::to_string(uid);
}

std::string ProgramFolders::Data() const { return Joined(dataHome, kProgramName); }

ProgramFolders FoldersOfThisRun() {
  ProgramFolders f;
  f.home = AbsoluteVariable("HOME");
  if (f.home.empty()) f.home = DatabaseHome(::geteuid());
  auto xdg = [&](const char* name, const char* below) {
    std::string value = AbsoluteVariable(name);
    return value.empty() ? Joined(f.home, below) : value;
  };
  f.dataHome = xdg("XDG_DATA_HOME", ".local/share");
  f.configHome = xdg("XDG_CONFIG_HOME", ".config");
  f.cacheHome = xdg("XDG_CACHE_HOME", ".cache");
  f.runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  return f;
}

std::vector<XdgHome> XdgHomesOf(const ProgramFolders& folders) {
  return {{"XDG_DATA_HOME", folders.dataHome, Joined(folders.home, ".local/share")},
          {"XDG_CONFIG_HOME", folders.configHome, Joined(folders.home, ".config")},
          {"XDG_CACHE_HOME", folders.cacheHome, Joined(folders.home, ".cache")}};
}

void NameFoldersForTheRun(const ProgramFolders& folders) {
  ::setenv("HOME", folders.home.c_str(), 1);
  for (const XdgHome& xdg : XdgHomesOf(folders)) {
    const char* now = std::getenv(xdg.variable);
    if (now && now[0] == '/' && xdg.folder == now) continue;
    if (xdg.folder == xdg.byDefault) ::unsetenv(xdg.variable);
    else ::setenv(xdg.variable, xdg.folder.c_str(), 1);
  }
  if (folders.runtime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
  else ::setenv("XDG_RUNTIME_DIR", folders.runtime.c_str(), 1);
}

void PathHands::Add(const PathHands& other) {
  for (const auto& [uid, where] : other.users) users.try_emplace(uid, where);
  for (const auto& [gid, where] : other.groups) groups.try_emplace(gid, where);
  if (everyone.empty()) everyone = other.everyone;
}

PathHands HandsOn(const std::string& path) {
  PathHands hands;
  std::deque<std::string> todo = NamesOf(path);
  std::vector<std::string> names;        // the physical path so far
  std::vector<struct stat> folders(1);   // the folders it passes, "/" first
  if (path.empty() || path[0] != '/') {
    std::vector<char> cwd(4096);
    while (!::getcwd(cwd.data(), cwd.size()) && errno == ERANGE) cwd.resize(cwd.size() * 2);
    std::deque<std::string> from = NamesOf(cwd.data());
    todo.insert(todo.begin(), from.begin(), from.end());
  }
  if (::lstat("/", &folders[0]) != 0) return hands;
  size_t existing = 0;  // names[0..existing) exist; the rest are missing
  int links = 0;
  bool ended = false;   // the walk cannot go on: the rest is taken as written
  while (!todo.empty()) {
    std::string name = std::move(todo.front());
    todo.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (names.size() > existing) {
        names.pop_back();
      } else if (!names.empty()) {
        names.pop_back();
        folders.pop_back();
        existing = names.size();
      }
      continue;
    }
    if (ended || names.size() > existing) {
      names.push_back(std::move(name));
      continue;
    }
    const std::string where = PathOf(names);
    const std::string full = Joined(where, name.c_str());
    struct stat entry {};
    if (::lstat(full.c_str(), &entry) != 0) {
      // Missing: whoever may make it decides what it will be.
      AddChangers(&hands, full, where, folders.back(), nullptr);
      names.push_back(std::move(name));
      continue;
    }
    AddChangers(&hands, full, where, folders.back(), &entry);
    if (S_ISLNK(entry.st_mode)) {
      if (entry.st_uid != 0) hands.users.try_emplace(entry.st_uid, full, entry.st_gid);
      std::vector<char> target(static_cast<size_t>(entry.st_size > 0 ? entry.st_size : 4096) + 1);
      const ssize_t got = ::readlink(full.c_str(), target.data(), target.size());
      if (++links > kMostLinks || got < 0 || static_cast<size_t>(got) >= target.size()) {
        ended = true;
        names.push_back(std::move(name));
        continue;
      }
      const std::string to(target.data(), static_cast<size_t>(got));
      std::deque<std::string> more = NamesOf(to);
      todo.insert(todo.begin(), more.begin(), more.end());
      if (!to.empty() && to[0] == '/') {
        names.clear();
        folders.resize(1);
        existing = 0;
      }
      continue;
    }
    names.push_back(std::move(name));
    if (!S_ISDIR(entry.st_mode)) {
      // Not a folder: nothing can be found below it.
      ended = true;
      continue;
    }
    folders.push_back(entry);
    existing = names.size();
  }
  if (!ended && names.size() == existing) {
    // The folder itself: who may change what is in it.
    const struct stat& folder = folders.back();
    const std::string where = PathOf(names);
    if (folder.st_uid != 0) hands.users.try_emplace(folder.st_uid, where, folder.st_gid);
    AddFolderWriters(&hands, where, folder,
                     (folder.st_mode & S_IWGRP) ? ListWritersOf(where, "system.posix_acl_access") : ListWriters{});
  }
  hands.physical = PathOf(names);
  return hands;
}

bool GroupIsOnlyUsers(gid_t group, uid_t user) {
  passwd entry{};
  std::vector<char> buffer;
  const passwd* found = UserEntry(user, &entry, &buffer);
  const std::string name = found && found->pw_name ? found->pw_name : "";
  {
    std::vector<char> groupBuffer(65536);
    struct group g {};
    struct group* gotGroup = nullptr;
    int err;
    while ((err = ::getgrgid_r(group, &g, groupBuffer.data(), groupBuffer.size(), &gotGroup)) == ERANGE &&
           groupBuffer.size() < (1u << 24))
      groupBuffer.resize(groupBuffer.size() * 2);
    if (err != 0) return false;
    if (gotGroup && gotGroup->gr_mem)
      for (char** member = gotGroup->gr_mem; *member; ++member)
        if (name.empty() || name != *member) return false;
  }
  // Users whose own group it is.
  ::setpwent();
  bool alone = true;
  while (passwd* other = ::getpwent())
    if (other->pw_gid == group && other->pw_uid != user) {
      alone = false;
      break;
    }
  ::endpwent();
  return alone;
}

std::optional<uid_t> SingleHolder(const PathHands& hands, std::string* why) {
  auto refuse = [&](const std::string& text) -> std::optional<uid_t> {
    if (why) *why = text;
    return std::nullopt;
  };
  if (!hands.everyone.empty()) return refuse("\"" + hands.everyone + "\" may be changed by every user");
  if (hands.users.size() > 1) {
    const auto& [first, firstWhere] = *hands.users.begin();
    const auto& [second, secondWhere] = *std::next(hands.users.begin());
    return refuse("\"" + firstWhere.first + "\" is in the hands of " + UserName(first) + " and \"" + secondWhere.first +
                  "\" in those of " + UserName(second));
  }
  const uid_t user = hands.users.empty() ? 0 : hands.users.begin()->first;
  for (const auto& [group, where] : hands.groups)
    if (!GroupIsOnlyUsers(group, user)) {
      const struct group* g = ::getgrgid(group);
      return refuse("\"" + where + "\" may be changed by the members of the group " +
                    (g && g->gr_name ? std::string(g->gr_name) : std::to_string(group)));
    }
  return user;
}

}  // namespace m8
