// Root's run whose files are kept in a folder of another user's takes on that
// user's whole identity for good; every other run keeps its own. The system
// itself is asked what the identity taken may do. (The tests run as root;
// the users are nobody and a user the user database does not know.)
#include <gtest/gtest.h>

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/programfolders.h"
#include "core/runidentity.h"
#include "core/startprogram.h"
#include "core/files_fixture.h"
#include "core/otheruser_fixture.h"

namespace m8 {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUnknownUser = 54321;  // no entry in the user database
constexpr gid_t kUnknownGroup = 54322;

// What a child wrote into the pipe `said` until it ended (the parent's end
// of the writing side is closed first).
std::string WhatTheChildSaid(const int said[2]) {
  ::close(said[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(said[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(got));
  ::close(said[0]);
  return message;
}

class RunIdentityTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "taking on another user's identity takes root";
    ASSERT_EQ(::getpwuid(kUnknownUser), nullptr) << "user " << kUnknownUser << " is known here";
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  }
  // A folder of `owner`'s below the test's folder.
  fs::path FolderOf(const std::string& name, uid_t owner, gid_t group, mode_t mode = 0755) const {
    const fs::path p = folder / name;
    fs::create_directories(p);
    EXPECT_EQ(::chown(p.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(p.c_str(), mode), 0);
    return p;
  }
};

// Gives `folder` the POSIX access (or default) list of `entries`, each
// {tag, permissions, id}, as Linux keeps it; -1 as id where the tag has none.
void GiveList(const fs::path& folder, const char* list, std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::vector<unsigned char> bytes;
  auto add = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  add(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    add(tag, 2);
    add(permissions, 2);
    add(id, 4);
  }
  ASSERT_EQ(::setxattr(folder.c_str(), list, bytes.data(), bytes.size(), 0), 0) << std::strerror(errno);
}

// Nobody, whom the database knows with groups of its own, and a user it does
// not know: afterwards every id is the user's, the groups are exactly those
// the database gives (the fallback group alone for the unknown user), root's
// cannot be had again, and the system refuses root's 0600 file while it lets
// the user make a file in a folder of the user's.
TEST_F(RunIdentityTest, TheIdentityTakenIsTheUsersWholeAndForGood) {
  const std::string secret = Path("root's");
  Write("root's", "root's own\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const passwd* nobody = ::getpwuid(testing::kOtherUser);
  ASSERT_NE(nobody, nullptr);
  std::vector<gid_t> nobodysGroups(256);
  int n = static_cast<int>(nobodysGroups.size());
  ASSERT_GE(::getgrouplist(nobody->pw_name, nobody->pw_gid, nobodysGroups.data(), &n), 0);
  nobodysGroups.resize(static_cast<size_t>(n));
  const struct {
    const char* name;
    uid_t user;
    gid_t group;  // expected
    std::vector<gid_t> groups;
  } cases[] = {{"nobody", testing::kOtherUser, nobody->pw_gid, nobodysGroups},
               {"unknown user", kUnknownUser, kUnknownGroup, {kUnknownGroup}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path own = FolderOf(c.name, c.user, c.group);
    const pid_t child = ::fork();
    if (child == 0) {
      std::string why;
      if (!TakeIdentity(c.user, kUnknownGroup, &why)) ::_exit(10);
      uid_t r, e, s;
      gid_t rg, eg, sg;
      if (::getresuid(&r, &e, &s) != 0 || r != c.user || e != c.user || s != c.user) ::_exit(11);
      if (::getresgid(&rg, &eg, &sg) != 0 || rg != c.group || eg != c.group || sg != c.group) ::_exit(12);
      std::vector<gid_t> now(256);
      const int count = ::getgroups(static_cast<int>(now.size()), now.data());
      if (count < 0) ::_exit(13);
      now.resize(static_cast<size_t>(count));
      std::vector<gid_t> want = c.groups;
      std::sort(now.begin(), now.end());
      std::sort(want.begin(), want.end());
      want.erase(std::unique(want.begin(), want.end()), want.end());
      if (now != want) ::_exit(14);
      if (::setuid(0) == 0 || ::setresuid(0, 0, 0) == 0 || ::setgid(0) == 0) ::_exit(15);
      if (ReadFileChecked(secret, 100).status != ReadStatus::Unreadable) ::_exit(16);
      if (!ReplaceFile((own / "mine").string(), "mine")) ::_exit(17);
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    EXPECT_EQ(testing::ChildEnd(child, 60), "0");
    struct stat made {};
    ASSERT_EQ(::stat((own / "mine").c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, c.user);
    EXPECT_EQ(Read("root's"), "root's own\n");
  }
}

// Who besides root can change what a folder's name leads to, following it
// as the system does: owners of folders and links on the way, a group or
// every user where they may write (in a sticky folder only a missing name or
// their own), users and groups a folder's access list lets write, those its
// default list lets write in what is made there, and the folder's own
// contents. The path the walk ends at is
// the one the system itself resolves (realpath of what exists).
TEST_F(RunIdentityTest, AFolderIsInTheHandsOfWhoeverMayChangeItAsTheSystemFollowsIt) {
  const fs::path roots = FolderOf("root's", 0, 0);
  const fs::path home = FolderOf("root's/home", testing::kOtherUser, testing::kOtherGroup);
  FolderOf("root's/home/deeper", 0, 0);
  const fs::path unknown = FolderOf("unknown's", kUnknownUser, kUnknownGroup);
  const fs::path sticky = FolderOf("sticky", 0, 0, 01777);
  FolderOf("sticky/root's", 0, 0);
  FolderOf("sticky/nobody's", testing::kOtherUser, testing::kOtherGroup);
  const fs::path grouped = FolderOf("grouped", 0, testing::kOtherGroup, 02775);  // nobody is in that group
  const fs::path ownGroup = FolderOf("own group", 0, kUnknownGroup, 02775);       // no one is in that group
  fs::create_directory_symlink(home, roots / "root's link to the home");
  fs::create_directory_symlink(roots, folder / "nobody's link to root's");
  ASSERT_EQ(::lchown((folder / "nobody's link to root's").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  fs::create_directory_symlink(home / "deeper", sticky / "nobody's link");
  ASSERT_EQ(::lchown((sticky / "nobody's link").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  // Folders of root's that access lists open to others (tags: the owner 1,
  // a user 2, the owning group 4, a group 8, the mask 16, the others 32),
  // and one whose list lets nobody only read.
  constexpr uint32_t kNone = ~0u;
  const fs::path listedUser = FolderOf("listed user", 0, 0, 0700);
  GiveList(listedUser, "system.posix_acl_access",
           {{{1, 7, kNone}}, {{2, 7, testing::kOtherUser}}, {{4, 0, kNone}}, {{16, 7, kNone}}, {{32, 0, kNone}}});
  const fs::path listedGroup = FolderOf("listed group", 0, 0, 0700);
  GiveList(listedGroup, "system.posix_acl_access",
           {{{1, 7, kNone}}, {{4, 0, kNone}}, {{8, 7, testing::kOtherGroup}}, {{16, 7, kNone}}, {{32, 0, kNone}}});
  const fs::path listedDefault = FolderOf("listed default", 0, 0, 0755);
  GiveList(listedDefault, "system.posix_acl_default",
           {{{1, 7, kNone}}, {{2, 7, testing::kOtherUser}}, {{4, 5, kNone}}, {{16, 7, kNone}}, {{32, 5, kNone}}});
  const fs::path listedReading = FolderOf("listed reading", 0, 0, 0750);
  GiveList(listedReading, "system.posix_acl_access",
           {{{1, 7, kNone}}, {{2, 7, testing::kOtherUser}}, {{4, 5, kNone}}, {{16, 5, kNone}}, {{32, 0, kNone}}});
  // The system itself says who may make an entry there: nobody in the first
  // two, not in the last; in the third nobody may write in what root makes.
  auto nobodyMakes = [](const fs::path& in) {
    const pid_t child = testing::ForkAsOtherUser([&] { return ::mkdir((in / "made").c_str(), 0700) == 0 ? 0 : 1; });
    return testing::ChildEnd(child, 60) == "0";
  };
  EXPECT_TRUE(nobodyMakes(listedUser));
  EXPECT_TRUE(nobodyMakes(listedGroup));
  EXPECT_FALSE(nobodyMakes(listedReading));
  ASSERT_EQ(::mkdir((listedDefault / "root's").c_str(), 0777), 0);  // as the program makes its folders
  EXPECT_TRUE(nobodyMakes(listedDefault / "root's"));
  for (const fs::path& made : {listedUser / "made", listedGroup / "made", listedDefault / "root's"})
    fs::remove_all(made);
  const std::string real = fs::canonical(folder).string();
  constexpr uid_t kRefused = 99999;
  const struct {
    fs::path path;
    uid_t holder;  // kRefused: no single holder
    std::string physical;  // below the test's folder, as the system resolves it
  } cases[] = {
      {roots / "missing/Morventa8", 0, "/root's/missing/Morventa8"},
      {home / ".local/share/Morventa8", testing::kOtherUser, "/root's/home/.local/share/Morventa8"},
      {home / "deeper/Morventa8", testing::kOtherUser, "/root's/home/deeper/Morventa8"},
      {roots / "root's link to the home/.local/share", testing::kOtherUser, "/root's/home/.local/share"},
      {folder / "nobody's link to root's/Morventa8", testing::kOtherUser, "/root's/Morventa8"},
      {unknown / "Morventa8", kUnknownUser, "/unknown's/Morventa8"},
      {roots / "home/../missing", 0, "/root's/missing"},
      {sticky, kRefused, "/sticky"},
      {sticky / ".local/share/Morventa8", kRefused, "/sticky/.local/share/Morventa8"},
      {sticky / "root's", 0, "/sticky/root's"},
      {sticky / "nobody's/Morventa8", testing::kOtherUser, "/sticky/nobody's/Morventa8"},
      {sticky / "nobody's link/..", testing::kOtherUser, "/root's/home"},
      {grouped / "Morventa8", kRefused, "/grouped/Morventa8"},
      {ownGroup / "Morventa8", 0, "/own group/Morventa8"},
      {listedUser / "Morventa8", testing::kOtherUser, "/listed user/Morventa8"},
      {listedUser, testing::kOtherUser, "/listed user"},
      {listedGroup / ".local/share/Morventa8", kRefused, "/listed group/.local/share/Morventa8"},
      {listedDefault / ".local/share/Morventa8", testing::kOtherUser, "/listed default/.local/share/Morventa8"},
      {listedReading / "Morventa8", 0, "/listed reading/Morventa8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PathHands hands = HandsOn(c.path.string());
    std::string why;
    const std::optional<uid_t> holder = SingleHolder(hands, &why);
    EXPECT_EQ(holder.value_or(kRefused), c.holder) << why;
    if (!holder) {
      EXPECT_NE(why, "");
    }
    EXPECT_EQ(hands.physical, real + c.physical);
    // What exists of it is where the system resolves it.
    fs::path existing = c.path;
    while (!fs::exists(existing)) existing = existing.parent_path();
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath(existing.c_str(), resolved), nullptr);
    EXPECT_EQ(hands.physical.rfind(resolved, 0), 0u) << resolved;
  }
  // A relative path is followed from the working folder.
  const fs::path was = fs::current_path();
  fs::current_path(home);
  const PathHands relative = HandsOn("deeper/../.local");
  fs::current_path(was);
  EXPECT_EQ(relative.physical, real + "/root's/home/.local");
  EXPECT_EQ(SingleHolder(relative, nullptr), std::optional<uid_t>(testing::kOtherUser));
}

// The program's run as root decides from its folders, taking on the
// identity of their user (asked of the system afterwards), keeping root's,
// or not starting: installed, with a home of nobody's, of root's, of a user
// the database does not know, or a shared sticky home; a portable copy of
// nobody's, whatever the home; root's own portable copy, writable or
// read-only (with nobody's home the run uses nobody's folders: nobody's
// identity); a data home that a group of others may change, a relative one
// (ignored), one through a user's link and "..". Afterwards the run names
// its data home as the system resolved it, and no descriptor of root's
// beyond the standard three is open. Where the display's authority file
// cannot be read as the user, or the run does not start, one line says so.
TEST_F(RunIdentityTest, TheProgramsRunTakesTheIdentityOfItsFoldersUser) {
  const fs::path installed = FolderOf("installed", 0, 0);
  Write("installed/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
  const fs::path rootsHome = FolderOf("root's home", 0, 0, 0700);
  const fs::path nobodysHome = FolderOf("nobody's home", testing::kOtherUser, testing::kOtherGroup);
  FolderOf("nobody's home/share", testing::kOtherUser, testing::kOtherGroup);
  FolderOf("nobody's home/deeper", testing::kOtherUser, testing::kOtherGroup);
  const fs::path unknownHome = FolderOf("unknown's home", kUnknownUser, kUnknownGroup);
  const fs::path nobodysCopy = FolderOf("nobody's home/morventa8", testing::kOtherUser, testing::kOtherGroup);
  const fs::path rootsCopy = FolderOf("root's copy", 0, 0);
  const fs::path rootsReadOnlyCopy = FolderOf("root's read-only copy", 0, 0, 0555);
  const fs::path kiosk = FolderOf("kiosk", 0, 0, 01777);
  const fs::path grouped = FolderOf("grouped", 0, testing::kOtherGroup, 02775);
  fs::create_directory_symlink(nobodysHome / "deeper", kiosk / "nobody's link");
  ASSERT_EQ(::lchown((kiosk / "nobody's link").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  FolderOf("root only", 0, 0, 0700);
  Write("root only/.Xauthority", "root's cookie");
  ASSERT_EQ(::chmod(Path("root only/.Xauthority").c_str(), 0600), 0);
  Write("root only/secret", "root's own\n");
  ASSERT_EQ(::chmod(Path("root only/secret").c_str(), 0600), 0);
  const std::string real = fs::canonical(folder).string();
  const std::string nobodysLinkUp = (kiosk / "nobody's link/..").string();
  const struct {
    const char* name;
    fs::path program, home;
    const char* dataHome;  // XDG_DATA_HOME; nullptr: unset
    fs::path from;         // the working folder; empty: the test's
    RunIdentity identity;
    uid_t user;
    const char* xauthority;  // nullptr: none named
    std::string namedDataHome;  // below the test's folder; empty where the run does not start
    const char* said;           // part of the line said; nullptr: nothing said
  } cases[] = {
      {"installed, nobody's home", installed, nobodysHome, nullptr, {}, RunIdentity::Taken, testing::kOtherUser,
       nullptr, "/nobody's home/.local/share", nullptr},
      {"installed, root's home", installed, rootsHome, nullptr, {}, RunIdentity::Own, 0, nullptr,
       "/root's home/.local/share", nullptr},
      {"installed, unknown user's home", installed, unknownHome, nullptr, {}, RunIdentity::Taken, kUnknownUser,
       nullptr, "/unknown's home/.local/share", nullptr},
      {"nobody's copy, root's home", nobodysCopy, rootsHome, nullptr, {}, RunIdentity::Taken, testing::kOtherUser,
       nullptr, "/root's home/.local/share", nullptr},
      {"root's copy, nobody's home", rootsCopy, nobodysHome, nullptr, {}, RunIdentity::Taken, testing::kOtherUser,
       nullptr, "/nobody's home/.local/share", nullptr},
      {"root's copy, root's home", rootsCopy, rootsHome, nullptr, {}, RunIdentity::Own, 0, nullptr,
       "/root's home/.local/share", nullptr},
      {"root's read-only copy, nobody's home", rootsReadOnlyCopy, nobodysHome, nullptr, {}, RunIdentity::Taken,
       testing::kOtherUser, nullptr, "/nobody's home/.local/share", nullptr},
      {"root's authority file", installed, nobodysHome, nullptr, {}, RunIdentity::Taken, testing::kOtherUser,
       "root only/.Xauthority", "/nobody's home/.local/share", "cannot be read as nobody"},
      {"a shared sticky home", installed, kiosk, nullptr, {}, RunIdentity::Failed, 0, nullptr, "",
       "may be changed by every user"},
      {"a data home a group of others may change", installed, rootsHome, grouped.c_str(), {}, RunIdentity::Failed, 0,
       nullptr, "", "may be changed by the members of the group"},
      {"a relative data home, from nobody's home", installed, rootsHome, "share", nobodysHome, RunIdentity::Own, 0,
       nullptr, "/root's home/.local/share", nullptr},
      {"a data home through nobody's link and ..", installed, rootsHome, nobodysLinkUp.c_str(), {},
       RunIdentity::Taken, testing::kOtherUser, nullptr, "/nobody's home", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string xauthority = c.xauthority ? Path(c.xauthority) : std::string();
    const std::string secret = Path("root only/secret");
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(said[0]);
      if (::dup2(said[1], STDERR_FILENO) != STDERR_FILENO) ::_exit(6);
      ::close(said[1]);
      // Left open by root's shell: gone before the identity is taken.
      const int roots = ::open(secret.c_str(), O_WRONLY | O_APPEND);
      if (roots < 3) ::_exit(7);
      ::setenv("HOME", c.home.c_str(), 1);
      if (c.dataHome) ::setenv("XDG_DATA_HOME", c.dataHome, 1);
      else ::unsetenv("XDG_DATA_HOME");
      for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) ::unsetenv(name);
      if (!c.from.empty() && ::chdir(c.from.c_str()) != 0) ::_exit(5);
      ::setenv("DISPLAY", ":97", 1);
      if (c.xauthority) ::setenv("XAUTHORITY", xauthority.c_str(), 1);
      else ::unsetenv("XAUTHORITY");
      std::string message;
      const RunIdentity identity = TakeFilesOwnersIdentity(c.program.string(), &message);
      if (!message.empty() && ::write(STDERR_FILENO, message.data(), message.size()) < 0) ::_exit(9);
      uid_t r, e, s;
      if (::getresuid(&r, &e, &s) != 0) ::_exit(8);
      if (identity != c.identity) ::_exit(10 + static_cast<int>(identity));
      if (::fcntl(roots, F_GETFD) != -1 || errno != EBADF) ::_exit(21);
      // What the run reads from now on is the data home as resolved; the
      // configuration and cache homes it was not given stay unnamed.
      const std::string named = FoldersOfThisRun().dataHome;
      if (identity != RunIdentity::Failed && named != real + c.namedDataHome) {
        if (::write(STDERR_FILENO, named.data(), named.size()) < 0) ::_exit(9);
        ::_exit(22);
      }
      if (identity != RunIdentity::Failed && (std::getenv("XDG_CONFIG_HOME") || std::getenv("XDG_CACHE_HOME")))
        ::_exit(23);
      ::_exit(r == c.user && e == c.user && s == c.user ? 0 : 20);
    }
    ASSERT_GT(child, 0);
    const std::string message = WhatTheChildSaid(said);
    EXPECT_EQ(testing::ChildEnd(child, 60), "0") << message;
    if (c.said) {
      EXPECT_NE(message.find(c.said), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, "");
    }
    EXPECT_EQ(Read("root only/secret"), "root's own\n");
  }
}

// A user's own run keeps its identity and names its folders for the rest of
// the run without adding to what the programs it starts inherit: HOME where
// it was missing, an XDG home only where the libraries would not take it by
// themselves; a relative one (which they must not use) is taken away, one
// the user set is kept as set.
TEST_F(RunIdentityTest, AUsersRunNamesOnlyTheFoldersTheLibrariesWouldNotTake) {
  const fs::path home = FolderOf("nobody's home", testing::kOtherUser, testing::kOtherGroup);
  const fs::path program = FolderOf("installed", 0, 0);
  const passwd* nobody = ::getpwuid(testing::kOtherUser);
  ASSERT_NE(nobody, nullptr);
  const std::string h = home.string(), share = h + "/.local/share";
  const struct {
    const char* name;
    const char* home;  // HOME; nullptr: unset
    const char* data;  // XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME; nullptr: unset
    const char* config;
    const char* cache;
    std::string after;  // HOME and the three, as the environment then has them ("-": unset)
    std::string dataHome;
  } cases[] = {
      {"none set", h.c_str(), nullptr, nullptr, nullptr, h + " - - -", share},
      {"relative ones", h.c_str(), "share", ".config", "", h + " - - -", share},
      {"the user's own", h.c_str(), share.c_str(), nullptr, "/elsewhere/cache", h + " " + share + " - /elsewhere/cache",
       share},
      {"no HOME", nullptr, nullptr, nullptr, nullptr, std::string(nobody->pw_dir) + " - - -",
       std::string(nobody->pw_dir) + "/.local/share"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = testing::ForkAsOtherUser([&] {
      ::close(said[0]);
      const std::pair<const char*, const char*> given[] = {
          {"HOME", c.home}, {"XDG_DATA_HOME", c.data}, {"XDG_CONFIG_HOME", c.config}, {"XDG_CACHE_HOME", c.cache}};
      for (const auto& [name, value] : given)
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
      std::string message;
      if (TakeFilesOwnersIdentity(program.string(), &message) != RunIdentity::Own || !message.empty()) return 10;
      std::string after;
      for (const auto& [name, value] : given) {
        const char* now = std::getenv(name);
        after += std::string(after.empty() ? "" : " ") + (now ? now : "-");
      }
      after += "\n" + FoldersOfThisRun().dataHome;
      return ::write(said[1], after.data(), after.size()) == static_cast<ssize_t>(after.size()) ? 0 : 11;
    });
    ASSERT_GT(child, 0);
    const std::string after = WhatTheChildSaid(said);
    EXPECT_EQ(testing::ChildEnd(child, 60), "0");
    EXPECT_EQ(after, c.after + "\n" + c.dataHome);
  }
}

// A run of root's that is not allowed to change its ids (the capabilities
// to do so taken away, as a container may) cannot take the user's identity:
// it is told to stop, with a line that says why, and it is still root's,
// having opened nothing as the user.
TEST_F(RunIdentityTest, ARunThatCannotTakeTheIdentityIsToldToStop) {
  const fs::path installed = FolderOf("installed", 0, 0);
  Write("installed/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
  const fs::path home = FolderOf("nobody's home", testing::kOtherUser, testing::kOtherGroup);
  int said[2];
  ASSERT_EQ(::pipe(said), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(said[0]);
    if (::dup2(said[1], STDERR_FILENO) != STDERR_FILENO) ::_exit(6);
    ::close(said[1]);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) ::_exit(7);
    data[0].effective &= ~((1u << CAP_SETUID) | (1u << CAP_SETGID));
    if (::syscall(SYS_capset, &header, data) != 0) ::_exit(8);
    ::setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) ::unsetenv(name);
    std::string message;
    const RunIdentity identity = TakeFilesOwnersIdentity(installed.string(), &message);
    if (::write(STDERR_FILENO, message.data(), message.size()) < 0) ::_exit(9);
    ::_exit(identity == RunIdentity::Failed && ::geteuid() == 0 ? 0 : 10);
  }
  ASSERT_GT(child, 0);
  const std::string message = WhatTheChildSaid(said);
  EXPECT_EQ(testing::ChildEnd(child, 60), "0");
  EXPECT_NE(message.find("cannot take on that user's identity"), std::string::npos) << message;
  EXPECT_NE(message.find("nobody"), std::string::npos) << message;
  EXPECT_NE(message.find("it does not start"), std::string::npos) << message;
}


// Root's run with a user's home, started from root's terminal (here root's
// 0600 file on 0-2 and on a descriptor root's shell left open) and with
// root's environment, starts a browser: the browser runs as the user, gets
// nothing of root's to write to, the user's HOME and names, and none of
// root's variables but those a desktop program needs.
TEST_F(RunIdentityTest, AProgramTheRunStartsGetsNothingOfRoots) {
  const fs::path installed = FolderOf("installed", 0, 0);
  Write("installed/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
  const fs::path home = FolderOf("nobody's home", testing::kOtherUser, testing::kOtherGroup);
  const fs::path record = FolderOf("nobody's home/browser", testing::kOtherUser, testing::kOtherGroup);
  const fs::path bin = FolderOf("bin", 0, 0);
  Write("bin/xdg-open", "#!/bin/sh\n"
                        "echo \"leaked by the browser\" >&2\n"
                        "for fd in 0 1 3 4 5 6 7 8 9; do { echo \"leaked by the browser\" >&$fd; } 2>/dev/null; done\n"
                        "env > \"" + (record / "env").string() + "\"\n"
                        "id -u > \"" + (record / "uid").string() + "\"\n"
                        "echo \"$1\" > \"" + (record / "url").string() + "\"\n"
                        "touch \"" + (record / "done").string() + "\"\n");
  ASSERT_EQ(::chmod(Path("bin/xdg-open").c_str(), 0755), 0);
  FolderOf("root only", 0, 0, 0700);
  Write("root only/terminal", "root's own\n");
  const std::string terminal = Path("root only/terminal");
  ASSERT_EQ(::chmod(terminal.c_str(), 0600), 0);
  struct stat before {};
  ASSERT_EQ(::stat(terminal.c_str(), &before), 0);
  const std::string path = bin.string() + ":/usr/bin:/bin";
  const pid_t child = ::fork();
  if (child == 0) {
    const int roots = ::open(terminal.c_str(), O_WRONLY | O_APPEND);
    for (int fd = 0; fd < 3; ++fd)
      if (::dup2(roots, fd) != fd) ::_exit(5);
    ::setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) ::unsetenv(name);
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("DISPLAY", ":97", 1);
    ::setenv("ROOTS_TOKEN", "root's own token", 1);
    ::setenv("SUDO_USER", "root", 1);
    std::vector<std::string> environment;
    std::string message;
    if (TakeFilesOwnersIdentity(installed.string(), &message, &environment) != RunIdentity::Taken) ::_exit(10);
    // A descriptor the run itself holds open when it starts the browser.
    const int own = ::open((home / "nobody's own").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (own < 3) ::_exit(11);
    std::string browser;
    for (const std::string& e : environment)
      if (e.rfind("PATH=", 0) == 0) browser = FindProgram("xdg-open", e.substr(5));
    std::string why;
    ::_exit(!browser.empty() && StartOnItsOwn({browser, "https://example.org/rules"}, environment, "/", &why) ? 0
                                                                                                               : 12);
  }
  ASSERT_GT(child, 0);
  ASSERT_EQ(testing::ChildEnd(child, 60), "0");
  // The browser lives on by itself: wait for it to have done its work.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(record / "done") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(record / "done"));
  EXPECT_EQ(Read("root only/terminal"), "root's own\n");
  struct stat after {};
  ASSERT_EQ(::stat(terminal.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Read("nobody's home/nobody's own"), "");
  EXPECT_EQ(Read("nobody's home/browser/uid"), std::to_string(testing::kOtherUser) + "\n");
  EXPECT_EQ(Read("nobody's home/browser/url"), "https://example.org/rules\n");
  const std::string env = "\n" + Read("nobody's home/browser/env");
  const passwd* nobody = ::getpwuid(testing::kOtherUser);
  ASSERT_NE(nobody, nullptr);
  for (const std::string& wanted : {"\nHOME=" + std::string(nobody->pw_dir) + "\n",
                                    "\nUSER=" + std::string(nobody->pw_name) + "\n",
                                    "\nLOGNAME=" + std::string(nobody->pw_name) + "\n", std::string("\nDISPLAY=:97\n")})
    EXPECT_NE(env.find(wanted), std::string::npos) << wanted << env;
  for (const char* unwanted : {"ROOTS_TOKEN", "SUDO_USER", "XDG_DATA_HOME"})
    EXPECT_EQ(env.find(std::string("\n") + unwanted + "="), std::string::npos) << unwanted << env;
}

}  // namespace
}  // namespace m8
