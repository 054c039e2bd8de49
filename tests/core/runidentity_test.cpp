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
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/runidentity.h"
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

// The user whose hands a folder is in: the first owner other than root on
// the way down to it, of a folder or a link or of what a link names.
TEST_F(RunIdentityTest, AFolderIsInTheHandsOfTheFirstUserOnTheWayToIt) {
  const fs::path roots = FolderOf("root's", 0, 0);
  const fs::path home = FolderOf("root's/home", testing::kOtherUser, testing::kOtherGroup);
  FolderOf("root's/home/deeper", 0, 0);
  const fs::path unknown = FolderOf("unknown's", kUnknownUser, kUnknownGroup);
  fs::create_directory_symlink(home, roots / "root's link to the home");
  fs::create_directory_symlink(roots, folder / "nobody's link to root's");
  ASSERT_EQ(::lchown((folder / "nobody's link to root's").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  const struct {
    fs::path path;
    std::optional<uid_t> user;
    gid_t group;
  } cases[] = {
      {roots / "missing/Morventa8", std::nullopt, 0},
      {home / ".local/share/Morventa8", testing::kOtherUser, testing::kOtherGroup},
      {home / "deeper/Morventa8", testing::kOtherUser, testing::kOtherGroup},
      {roots / "root's link to the home/.local/share/Morventa8", testing::kOtherUser, testing::kOtherGroup},
      {folder / "nobody's link to root's/Morventa8", testing::kOtherUser, testing::kOtherGroup},
      {unknown / "Morventa8", kUnknownUser, kUnknownGroup},
      {roots / "home/../missing", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    gid_t group = 12;
    EXPECT_EQ(HandedToUser(c.path.string(), &group), c.user);
    if (c.user) {
      EXPECT_EQ(group, c.group);
    }
  }
}

// The program's run as root decides from its folders, taking on the
// identity of their user (asked of the system afterwards), or keeping
// root's: installed, with a home of nobody's, of root's, or of a user the
// database does not know; a portable copy of nobody's, whatever the home;
// root's own portable copy, writable or read-only. Where the display's
// authority file cannot be read as the user, one line says so.
TEST_F(RunIdentityTest, TheProgramsRunTakesTheIdentityOfItsFoldersUser) {
  const fs::path installed = FolderOf("installed", 0, 0);
  Write("installed/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
  const fs::path rootsHome = FolderOf("root's home", 0, 0, 0700);
  const fs::path nobodysHome = FolderOf("nobody's home", testing::kOtherUser, testing::kOtherGroup);
  const fs::path unknownHome = FolderOf("unknown's home", kUnknownUser, kUnknownGroup);
  const fs::path nobodysCopy = FolderOf("nobody's home/morventa8", testing::kOtherUser, testing::kOtherGroup);
  const fs::path rootsCopy = FolderOf("root's copy", 0, 0);
  const fs::path rootsReadOnlyCopy = FolderOf("root's read-only copy", 0, 0, 0555);
  FolderOf("root only", 0, 0, 0700);
  Write("root only/.Xauthority", "root's cookie");
  ASSERT_EQ(::chmod(Path("root only/.Xauthority").c_str(), 0600), 0);
  const struct {
    const char* name;
    fs::path program, home;
    RunIdentity identity;
    uid_t user;
    const char* xauthority;  // nullptr: none named
  } cases[] = {
      {"installed, nobody's home", installed, nobodysHome, RunIdentity::Taken, testing::kOtherUser, nullptr},
      {"installed, root's home", installed, rootsHome, RunIdentity::Own, 0, nullptr},
      {"installed, unknown user's home", installed, unknownHome, RunIdentity::Taken, kUnknownUser, nullptr},
      {"nobody's copy, root's home", nobodysCopy, rootsHome, RunIdentity::Taken, testing::kOtherUser, nullptr},
      {"root's copy, nobody's home", rootsCopy, nobodysHome, RunIdentity::Own, 0, nullptr},
      {"root's read-only copy, nobody's home", rootsReadOnlyCopy, nobodysHome, RunIdentity::Taken,
       testing::kOtherUser, nullptr},
      {"root's authority file", installed, nobodysHome, RunIdentity::Taken, testing::kOtherUser, "root only/.Xauthority"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string xauthority = c.xauthority ? Path(c.xauthority) : std::string();
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(said[0]);
      ::setenv("HOME", c.home.c_str(), 1);
      ::unsetenv("XDG_DATA_HOME");
      ::setenv("DISPLAY", ":97", 1);
      if (c.xauthority) ::setenv("XAUTHORITY", xauthority.c_str(), 1);
      else ::unsetenv("XAUTHORITY");
      std::string message;
      const RunIdentity identity = TakeFilesOwnersIdentity(c.program.string(), &message);
      if (!message.empty() && ::write(said[1], message.data(), message.size()) < 0) ::_exit(9);
      uid_t r, e, s;
      if (::getresuid(&r, &e, &s) != 0) ::_exit(8);
      if (identity != c.identity) ::_exit(10 + static_cast<int>(identity));
      ::_exit(r == c.user && e == c.user && s == c.user ? 0 : 20);
    }
    ASSERT_GT(child, 0);
    const std::string message = WhatTheChildSaid(said);
    EXPECT_EQ(testing::ChildEnd(child, 60), "0");
    if (c.xauthority) {
      EXPECT_NE(message.find("\"" + xauthority + "\" cannot be read as nobody"), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, "");
    }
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
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) ::_exit(7);
    data[0].effective &= ~((1u << CAP_SETUID) | (1u << CAP_SETGID));
    if (::syscall(SYS_capset, &header, data) != 0) ::_exit(8);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    std::string message;
    const RunIdentity identity = TakeFilesOwnersIdentity(installed.string(), &message);
    if (::write(said[1], message.data(), message.size()) < 0) ::_exit(9);
    ::_exit(identity == RunIdentity::Failed && ::geteuid() == 0 ? 0 : 10);
  }
  ASSERT_GT(child, 0);
  const std::string message = WhatTheChildSaid(said);
  EXPECT_EQ(testing::ChildEnd(child, 60), "0");
  EXPECT_NE(message.find("cannot take on that user's identity"), std::string::npos) << message;
  EXPECT_NE(message.find("nobody"), std::string::npos) << message;
  EXPECT_NE(message.find("it does not start"), std::string::npos) << message;
}

}  // namespace
}  // namespace m8
