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

#include "core/programfolders.h"
#include "core/version.h"

namespace fs = std::filesystem;

namespace m8 {

namespace {

// The "nogroup" of most systems: the group of a user the database does not
// know, where nothing better is known.
constexpr gid_t kNoGroup = 65534;

std::string Reason(int err) { return std::generic_category().message(err); }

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

// The environment of a program the run starts as `user`: the user's own
// HOME, USER, LOGNAME and SHELL, and of the run's environment only what a
// desktop program needs to show itself in the user's language; the run's
// XDG homes only where that HOME is the run's and they are not the ones
// below it that a program takes by itself, its runtime folder (and the
// session bus in it) only where the run kept it as the user's.
std::vector<std::string> EnvironmentForTheUser(uid_t user, const ProgramFolders& folders) {
  static constexpr const char* kKept[] = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "PATH", "LANG", "LANGUAGE",
                                          "TZ", "TERM", "BROWSER", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                          "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_DATA_DIRS",
                                          "XDG_CONFIG_DIRS"};
  std::vector<std::string> env;
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    if (name.rfind("LC_", 0) == 0 || std::find(std::begin(kKept), std::end(kKept), name) != std::end(kKept))
      env.push_back(entry);
  }
  passwd entry{};
  std::vector<char> buffer;
  const passwd* known = UserEntry(user, &entry, &buffer);
  const std::string home = known && known->pw_dir && known->pw_dir[0] == '/' ? known->pw_dir : folders.home;
  env.push_back("HOME=" + home);
  env.push_back("USER=" + UserName(user));
  env.push_back("LOGNAME=" + UserName(user));
  if (known && known->pw_shell && known->pw_shell[0]) env.push_back(std::string("SHELL=") + known->pw_shell);
  if (home == folders.home)
    for (const XdgHome& xdg : XdgHomesOf(folders))
      if (xdg.folder != xdg.byDefault) env.push_back(xdg.variable + ("=" + xdg.folder));
  if (!folders.runtime.empty()) {
    env.push_back("XDG_RUNTIME_DIR=" + folders.runtime);
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        bus && std::string(bus) == "unix:path=" + folders.runtime + "/bus")
      env.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
  }
  return env;
}

}  // namespace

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

RunIdentity TakeFilesOwnersIdentity(const std::string& programFolder, std::string* message,
                                    std::vector<std::string>* startedEnvironment) {
  ProgramFolders folders = FoldersOfThisRun();
  if (::geteuid() != 0) {
    NameFoldersForTheRun(folders);
    return RunIdentity::Own;
  }
  // Nothing root's shell or starter left open goes on into the run, nor
  // into what it starts.
  ::close_range(3, ~0U, 0);
  const PathHands home = HandsOn(folders.home), dataHome = HandsOn(folders.dataHome),
                  config = HandsOn(folders.configHome), cache = HandsOn(folders.cacheHome);
  PathHands hands = HandsOn(programFolder);
  for (const PathHands* more : {&home, &dataHome, &config, &cache}) hands.Add(*more);
  hands.Add(HandsOn(folders.Data()));
  std::string why;
  const std::optional<uid_t> holder = SingleHolder(hands, &why);
  if (!holder) {
    if (message)
      *message = std::string(kProgramName) + ": root's run does not start: its folders are not in the hands of "
                 "root or of one user alone (" + why + "), and it would use them with root's rights. Start it as "
                 "the user whose folders these are, or with HOME and the XDG folders in root's hands or one user's.";
    return RunIdentity::Failed;
  }
  // From now on the run names its folders as they were followed here.
  folders.home = home.physical;
  folders.dataHome = dataHome.physical;
  folders.configHome = config.physical;
  folders.cacheHome = cache.physical;
  // A runtime folder not in the run's own hands is not used: Qt makes one of
  // the run's own.
  if (!folders.runtime.empty()) {
    const PathHands runtime = HandsOn(folders.runtime);
    folders.runtime = SingleHolder(runtime, nullptr) == holder ? runtime.physical : std::string();
  }
  NameFoldersForTheRun(folders);
  if (*holder == 0) return RunIdentity::Own;
  const uid_t user = *holder;
  const gid_t group = hands.users.at(user).second;
  const std::string authority = AuthorityFile();
  if (!TakeIdentity(user, group != 0 ? group : kNoGroup, &why)) {
    if (message)
      *message = std::string(kProgramName) + ": root's run keeps its files in a folder of " + UserName(user) +
                 "'s, and cannot take on that user's identity (" + why + "); it does not start.";
    return RunIdentity::Failed;
  }
  if (startedEnvironment) *startedEnvironment = EnvironmentForTheUser(user, folders);
  if (message) *message = DisplayWarning(authority, user);
  return RunIdentity::Taken;
}

std::string ProgramFolderOf(const char* argv0) {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) program = fs::weakly_canonical(fs::path(argv0), ec);
  return program.parent_path().string();
}

}  // namespace m8
