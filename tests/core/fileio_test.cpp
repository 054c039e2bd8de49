#include "core/fileio.h"
#include "core/filelock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/files_fixture.h"
#include "core/otheruser_fixture.h"

namespace m8 {
namespace {

namespace fs = std::filesystem;
using FileIoTest = testing::FilesTest;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A file that happens to bear the name a save might use for its temporary
// copy is the user's: a save that works and one that fails leave it alone,
// and neither leaves a temporary behind.
TEST_F(FileIoTest, ReplacingAFileNeverTouchesAFileNamedLikeItsTemporary) {
  Write("game.tvn.tmp", "the user's notes");
  Write("game.tvn", "old game");
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("game.tvn"), "new game", &error)) << error;
  EXPECT_EQ(Read("game.tvn"), "new game");
  EXPECT_EQ(Read("game.tvn.tmp"), "the user's notes");

  // The rename over a folder fails after the temporary was written.
  fs::create_directory(Path("folder.tvn"));
  Write("folder.tvn.tmp", "more notes");
  EXPECT_FALSE(ReplaceFile(Path("folder.tvn"), "a game", &error));
  EXPECT_NE(error.find("folder.tvn\""), std::string::npos) << error;
  EXPECT_EQ(Read("folder.tvn.tmp"), "more notes");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"game.tvn", "game.tvn.tmp", "folder.tvn", "folder.tvn.tmp"}));
}

// A file its owner may not write is protected, whoever runs the program (the
// tests run as root, whom the system lets write anything): it is neither
// replaced nor copied over, directly or through a link, and the reason names
// the path the caller gave. A file its owner may write is written as ever.
TEST_F(FileIoTest, AFileItsOwnerMayNotWriteIsNeverReplaced) {
  using P = fs::perms;
  const struct {
    const char* name;
    P mode;
    bool isProtected;
  } cases[] = {
      {"r--r--r--", P::owner_read | P::group_read | P::others_read, true},
      {"r-xr-xr-x", P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read | P::others_exec,
       true},
      {"r--rw-rw-", P::owner_read | P::group_read | P::group_write | P::others_read | P::others_write, true},
      {"---------", P::none, true},
      {"rw-r--r--", P::owner_read | P::owner_write | P::group_read | P::others_read, false},
      {"-w-------", P::owner_write, false},
  };
  Write("copy source", "copied");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Path(std::string("kept ") + c.name + ".tvn");
    const std::string link = Path(std::string("link ") + c.name + ".tvn");
    Write(fs::path(file).filename().string(), "the user's game");
    fs::create_symlink(file, link);
    fs::permissions(file, c.mode);
    EXPECT_EQ(IsProtectedFile(file), c.isProtected);
    EXPECT_EQ(IsProtectedFile(link), c.isProtected);
    for (const std::string& path : {file, link}) {
      std::string error, copyError;
      EXPECT_EQ(ReplaceFile(path, "new game", &error), !c.isProtected);
      EXPECT_EQ(CopyWholeFile(Path("copy source"), path, &copyError), !c.isProtected);
      if (c.isProtected) {
        EXPECT_EQ(error, "cannot write \"" + path + "\": the file is read-only");
        EXPECT_EQ(copyError, error);
      }
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(file).permissions(), c.mode);
    fs::permissions(file, P::owner_all);
    EXPECT_EQ(Read(fs::path(file).filename().string()), c.isProtected ? "the user's game" : "copied");
  }
  // Neither a missing file nor a folder counts as protected.
  fs::create_directory(Path("folder"));
  fs::permissions(Path("folder"), P::owner_read | P::owner_exec);
  EXPECT_FALSE(IsProtectedFile(Path("gone.tvn")));
  EXPECT_FALSE(IsProtectedFile(Path("folder")));
  fs::permissions(Path("folder"), P::owner_all);
  EXPECT_EQ(Names(folder).size(), 2 * std::size(cases) + 2) << "a temporary was left";
}

// A save that a run never finished leaves its temporary beside the file. The
// next write of that file removes such leftovers: files of exactly the names
// the program gives its temporaries of that file, last written before this
// run began. Whatever else is there, however like one it looks, stays.
TEST_F(FileIoTest, AWriteRemovesTheTemporariesAnEndedRunLeftOfThatFile) {
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
  Write("game.tvn", "old game");
  Write("notes.txt", "the user's notes");
  const std::vector<std::string> leftovers = {"game.tvn.0123456789ab.tmp", "game.tvn.fedcba987654.tmp"};
  const std::vector<std::string> userFiles = {
      "game.tvn.old.tmp",           "game.tvn.0123456789AB.tmp", "game.tvn.0123456789a.tmp",
      "game.tvn.0123456789abc.tmp", "game.tvn.0123456789ab.TMP", "game.tvn.0123456789ab.tmp.bak",
      "game.tvn-0123456789ab.tmp",  "game.tvn0123456789ab.tmp",  "game.tvn.012345-789ab.tmp",
      "xgame.tvn.0123456789ab.tmp", "ame.tvn.0123456789ab.tmp",  "other.tvn.0123456789ab.tmp",
      "game.tvn.0123456789ab",      "game.tvn.tmp",
  };
  for (const auto& name : leftovers) Write(name, "a cut save");
  for (const auto& name : userFiles) Write(name, name);
  // Of the right name, but not a plain file.
  fs::create_directory(Path("game.tvn.aaaaaaaaaaaa.tmp"));
  fs::create_symlink(Path("notes.txt"), Path("game.tvn.bbbbbbbbbbbb.tmp"));
  for (const auto& e : fs::directory_iterator(folder)) fs::last_write_time(e.path(), earlier);
  // Of the right name, written during this run (by another save going on).
  Write("game.tvn.cccccccccccc.tmp", "a save going on");

  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("game.tvn"), "new game", &error)) << error;
  EXPECT_EQ(Read("game.tvn"), "new game");
  std::set<std::string> want = {"game.tvn", "notes.txt", "game.tvn.aaaaaaaaaaaa.tmp", "game.tvn.bbbbbbbbbbbb.tmp",
                                "game.tvn.cccccccccccc.tmp"};
  want.insert(userFiles.begin(), userFiles.end());
  EXPECT_EQ(Names(folder), want);
  for (const auto& name : userFiles) EXPECT_EQ(Read(name), name);
  EXPECT_EQ(Read("notes.txt"), "the user's notes");
  EXPECT_EQ(Read("game.tvn.cccccccccccc.tmp"), "a save going on");

  // Through a link, the leftovers beside the file it names go.
  fs::create_directory(Path("real"));
  Write("real/club.pdn", "old games");
  Write("real/club.pdn.0123456789ab.tmp", "a cut save");
  fs::last_write_time(Path("real/club.pdn.0123456789ab.tmp"), earlier);
  fs::create_symlink(Path("real/club.pdn"), Path("club.pdn"));
  ASSERT_TRUE(CopyWholeFile(Path("notes.txt"), Path("club.pdn"), &error)) << error;
  EXPECT_EQ(Names(folder / "real"), std::set<std::string>{"club.pdn"});
}

// A folder of the other user's below `folder` that its user may write into
// but not list (0300, a drop box).
fs::path DropBox(const fs::path& folder) {
  const fs::path box = folder / "drop box";
  fs::create_directory(box);
  EXPECT_EQ(::chown(box.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  EXPECT_EQ(::chmod(box.c_str(), 0300), 0);
  return box;
}

// The pipe a save stuck in the middle (StartStuckSave) reports on.
int gStuckReport = -1;

// Stands where the file-size limit stopped the save, alive, holding what it
// holds, after it has said so.
extern "C" void StandStuck(int) {
  const char stuck = '+';
  [[maybe_unused]] const ssize_t told = ::write(gStuckReport, &stuck, 1);
  for (;;) ::pause();
}

// A save of `path` by a program of the other user that stops in the middle
// of writing its temporary and stands there, alive, until it is killed (the
// file-size limit halts its write). Its id once it stands there; -1 when its
// save went through or failed instead.
pid_t StartStuckSave(const std::string& path) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  const pid_t pid = testing::ForkAsOtherUser([&] {
    ::close(report[0]);
    ::alarm(240);
    gStuckReport = report[1];
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    std::signal(SIGXFSZ, StandStuck);
    std::string error;
    const bool saved = ReplaceFile(path, std::string(1u << 16, 'x'), &error);
    std::fprintf(stderr, "a save that was to stand stuck %s: %s\n", saved ? "went through" : "failed", error.c_str());
    return 1;
  });
  ::close(report[1]);
  char byte = 0;
  const bool stuck = pid > 0 && ::read(report[0], &byte, 1) == 1;
  ::close(report[0]);
  if (pid > 0 && !stuck) testing::ChildEnd(pid);
  return stuck ? pid : -1;
}

// Temporaries that saves killed in the middle left, however many, go with
// the next save of the file by any program: here one that was running all
// along, in a folder its user may write but not list. Meanwhile more saves
// in the middle of their writing than a file ever had temporaries keep
// theirs, and keep no other save from its own.
TEST_F(FileIoTest, NoTemporaryOfAKilledSaveOutlastsTheNextSaveNorDoesACountOfThemRefuseIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's takes root";
  const fs::path box = DropBox(folder);
  const std::string game = (box / "game.tvn").string();
  auto others = [&] {
    std::set<std::string> found = Names(box);
    found.erase("game.tvn");
    return found;
  };
  // The program that runs all along: it saves the file when told to, and
  // answers with its exit code's digit.
  int order[2], answer[2];
  ASSERT_EQ(::pipe(order), 0);
  ASSERT_EQ(::pipe(answer), 0);
  const pid_t running = testing::ForkAsOtherUser([&] {
    ::close(order[1]);
    ::close(answer[0]);
    ::alarm(240);
    char round = 0;
    while (::read(order[0], &round, 1) == 1) {
      std::string error;
      const bool saved = ReplaceFile(game, std::string("save ") + round, &error);
      if (!saved) std::fprintf(stderr, "%s\n", error.c_str());
      const char said = saved ? '0' : '1';
      if (::write(answer[1], &said, 1) != 1) return 2;
    }
    return 0;
  });
  ::close(order[0]);
  ::close(answer[1]);
  ASSERT_GT(running, 0);
  auto saveRunning = [&](char round) {
    char said = '?';
    if (::write(order[1], &round, 1) != 1 || ::read(answer[0], &said, 1) != 1) return false;
    return said == '0';
  };
  ASSERT_TRUE(saveRunning('1'));

  std::vector<pid_t> stuck;
  constexpr int kStuck = 70;
  for (int k = 0; k < kStuck; ++k) {
    const pid_t pid = StartStuckSave(game);
    if (pid < 0) ADD_FAILURE() << "save " << k << " did not get as far as its temporary";
    if (pid < 0) break;
    stuck.push_back(pid);
  }
  const std::set<std::string> unfinished = others();
  EXPECT_EQ(unfinished.size(), stuck.size());
  EXPECT_TRUE(saveRunning('2')) << "refused beside " << stuck.size() << " saves at work";
  EXPECT_EQ(ReadWholeFile(game), "save 2");
  EXPECT_EQ(others(), unfinished) << "a save at work lost its temporary";

  for (const pid_t pid : stuck) ::kill(pid, SIGKILL);
  for (const pid_t pid : stuck) EXPECT_EQ(testing::ChildEnd(pid), "ended by signal 9");
  EXPECT_TRUE(saveRunning('3'));
  EXPECT_EQ(ReadWholeFile(game), "save 3");
  EXPECT_EQ(others(), std::set<std::string>{});
  ::close(order[1]);
  EXPECT_EQ(testing::ChildEnd(running, 60), "0");
  ::close(answer[0]);
}

TEST_F(FileIoTest, ReadingTellsAMissingFileFromOneThatCannotBeRead) {
  Write("here.txt", "abc");
  fs::create_directory(Path("folder.txt"));
  const OpenRefusal refuseHere = [](const std::string& p) { return p.ends_with("here.txt"); };
  const struct {
    const char* name;
    std::string path;
    OpenRefusal refused;
    size_t limit;
    ReadStatus want;
  } cases[] = {
      {"readable", Path("here.txt"), {}, 3, ReadStatus::Ok},
      {"missing", Path("gone.txt"), {}, 3, ReadStatus::Missing},
      {"refused", Path("here.txt"), refuseHere, 3, ReadStatus::Unreadable},
      {"a folder", Path("folder.txt"), {}, 3, ReadStatus::Unreadable},
      {"too large", Path("here.txt"), {}, 2, ReadStatus::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead r = ReadFileChecked(c.path, c.limit, c.refused);
    EXPECT_EQ(r.status, c.want);
    EXPECT_EQ(r.bytes, c.want == ReadStatus::Ok ? "abc" : "");
    EXPECT_EQ(r.reason.empty(), c.want == ReadStatus::Ok) << r.reason;
  }
}

// Lines past the limit are skipped to their end, so the lines after a
// monstrous one are still read; a cut never splits a UTF-8 character.
TEST_F(FileIoTest, LeadingLinesSkipTheRestOfALongLine) {
  const std::string longLine = "ab" + std::string(3000, 'x') + "\r\n";
  const std::string cyrillic = "\xD0\x96\xD0\x96\xD0\x96\n";  // ЖЖЖ: 6 bytes
  Write("lines.txt", "one\r\n" + longLine + cyrillic + "\rfour\nfive");
  const FileRead r = ReadLeadingLines(Path("lines.txt"), 5, 5);
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.bytes, "one\r\nabxxx\r\n\xD0\x96\xD0\x96\r\n\r\nfour\r\n");
  EXPECT_EQ(ReadLeadingLines(Path("lines.txt"), 9, 100).bytes.substr(0, 5), "one\r\n");
  EXPECT_TRUE(ReadLeadingLines(Path("lines.txt"), 9, 100).bytes.ends_with("four\r\nfive\r\n"));
}

// A file whose name is as long as the folder takes (255 bytes here), or
// nearly, is replaced as any other: its temporary's name is cut short to fit,
// never inside a letter. A temporary of such a name that an ended run left is
// removed as well.
TEST_F(FileIoTest, AFileOfTheLongestNameIsReplaced) {
  ASSERT_EQ(pathconf(folder.c_str(), _PC_NAME_MAX), 255);
  const std::string cyrillic = "\xD0\xB6";  // one letter of two bytes
  std::string odd;
  while (odd.size() + 2 <= 251) odd += cyrillic;
  const std::vector<std::string> names = {
      std::string(234, 'a') + ".pdn",           // the temporary's name takes the folder's limit exactly
      std::string(235, 'b') + ".pdn",           // one byte more
      std::string(251, 'c') + ".pdn",           // the longest name
      "d" + odd + ".pdn",                       // cut short where a letter would be split
      odd + ".pdn",                             // cut short between two letters
  };
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::set<std::string> want;
  for (const auto& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    Write(name, "old game");
    want.insert(name);
    std::string error;
    ASSERT_TRUE(ReplaceFile(Path(name), "new game", &error)) << error;
    EXPECT_EQ(Read(name), "new game");
    ASSERT_TRUE(CopyWholeFile(Path(name), Path(name), &error)) << error;
    EXPECT_EQ(Read(name), "new game");
    EXPECT_EQ(Names(folder), want) << "a temporary was left";
  }
  // A leftover: the name cut short to the folder's limit, less the digits.
  const std::string longest = names[2];
  const std::string leftover = longest.substr(0, 255 - 17) + ".0123456789ab.tmp";
  Write(leftover, "a cut save");
  fs::last_write_time(Path(leftover), earlier);
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path(longest), "newer game", &error)) << error;
  EXPECT_EQ(Names(folder), want);
}

// What a name stands for, the link itself when it is one.
fs::file_type TypeOf(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type();
}

// Only a regular file is ever replaced: a device, a named pipe, a socket and
// a folder, named directly or through a link, stay what they are, and the
// reason says what the name stands for. A link to a regular file is written
// through and stays a link.
TEST_F(FileIoTest, OnlyARegularFileIsReplaced) {
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0666), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A node of the null device, where the system lets one be made here.
  const bool device = ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  Write("game.tvn", "old game");
  Write("copy source", "copied");
  fs::create_symlink(Path("pipe"), Path("link to pipe"));
  fs::create_symlink("game.tvn", Path("link to game"));
  const struct {
    const char* name;
    const char* what;  // "" for a file that is replaced
  } cases[] = {
      {"folder", "a folder"},      {"pipe", "a named pipe"}, {"socket", "a socket"},
      {"null", "a device"},        {"link to pipe", "a named pipe"}, {"link to game", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string_view(c.name) == "null" && !device) continue;
    const std::string path = Path(c.name);
    const fs::file_type before = TypeOf(path);
    std::string error, copyError, check;
    const bool replaceable = IsReplaceable(path, &check);
    const bool replaced = ReplaceFile(path, "new game", &error);
    const bool copied = CopyWholeFile(Path("copy source"), path, &copyError);
    EXPECT_EQ(TypeOf(path), before);
    if (*c.what) {
      EXPECT_FALSE(replaceable);
      EXPECT_FALSE(replaced);
      EXPECT_FALSE(copied);
      EXPECT_EQ(error, "cannot write \"" + path + "\": it is " + c.what + ", not a file");
      EXPECT_EQ(copyError, error);
      EXPECT_EQ(check, error);
    } else {
      EXPECT_TRUE(replaceable) << check;
      EXPECT_TRUE(replaced) << error;
      EXPECT_TRUE(copied) << copyError;
      EXPECT_EQ(Read("game.tvn"), "copied");
    }
  }
  ::close(sock);
  std::set<std::string> want = {"folder", "pipe", "socket", "game.tvn", "copy source", "link to pipe", "link to game"};
  if (device) want.insert("null");
  EXPECT_EQ(Names(folder), want) << "a temporary was left";
}

// A file rewritten by an administrator stays its owner's, with its group:
// the replacement and a copy over it, directly and through a link.
TEST_F(FileIoTest, AReplacementKeepsTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
  const struct {
    uid_t uid;
    gid_t gid;
  } owners[] = {{testing::kOtherUser, testing::kOtherGroup}, {0, testing::kOtherGroup}, {testing::kOtherUser, 0}};
  Write("copy source", "copied");
  fs::create_symlink("game.tvn", Path("link.tvn"));
  for (const auto& o : owners) {
    SCOPED_TRACE(std::to_string(o.uid) + ":" + std::to_string(o.gid));
    Write("game.tvn", "the user's game");
    ASSERT_EQ(::chown(Path("game.tvn").c_str(), o.uid, o.gid), 0);
    ASSERT_EQ(::chmod(Path("game.tvn").c_str(), 0664), 0);
    for (const std::string& path : {Path("game.tvn"), Path("link.tvn")}) {
      std::string error;
      ASSERT_TRUE(ReplaceFile(path, "new game", &error)) << error;
      ASSERT_TRUE(CopyWholeFile(Path("copy source"), path, &error)) << error;
      struct stat now {};
      ASSERT_EQ(::stat(Path("game.tvn").c_str(), &now), 0);
      EXPECT_EQ(now.st_uid, o.uid);
      EXPECT_EQ(now.st_gid, o.gid);
      EXPECT_EQ(now.st_mode & 07777, 0664u);
      EXPECT_EQ(Read("game.tvn"), "copied");
    }
  }
  EXPECT_TRUE(fs::is_symlink(Path("link.tvn")));
}

// A user who may write into the folder of another user's file, and even
// the file, never replaces it: the new file would be this user's. The
// reason names the owner, for a file this user may not write as well (not
// "read-only": it is not).
TEST_F(FileIoTest, AnotherUsersFileIsNotTakenOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user takes root";
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  if (testing::ChildEnd(testing::ForkAsOtherUser([&] { return ::access(folder.c_str(), W_OK) == 0 ? 0 : 1; })) != "0")
    GTEST_SKIP() << "the test folder is out of the other user's reach";
  for (const mode_t mode : {0666u, 0644u}) {
    SCOPED_TRACE(mode);
    Write("game.tvn", "root's game");
    ASSERT_EQ(::chmod(Path("game.tvn").c_str(), mode), 0);
    const std::string want = "cannot write \"" + Path("game.tvn") + "\": the file belongs to another user (root)";
    const std::string end = testing::ChildEnd(testing::ForkAsOtherUser([&] {
      std::string error, check, copyError;
      const bool replaceable = IsReplaceable(Path("game.tvn"), &check);
      const bool replaced = ReplaceFile(Path("game.tvn"), "nobody's game", &error);
      // A copy over it from a file of this user's.
      const bool copied = CopyWholeFile(Path("game.tvn"), Path("game.tvn"), &copyError);
      for (const std::string* e : {&check, &error, &copyError})
        if (*e != want) std::fprintf(stderr, "%s\n", e->c_str());
      return (replaceable || replaced || copied) ? 1 : check == want && error == want && copyError == want ? 0 : 2;
    }));
    EXPECT_EQ(end, "0") << "1: replaced, 2: another reason";
    struct stat now {};
    ASSERT_EQ(::stat(Path("game.tvn").c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, 0u);
    EXPECT_EQ(Read("game.tvn"), "root's game");
  }
  EXPECT_EQ(Names(folder), std::set<std::string>{"game.tvn"}) << "a temporary was left";
}

// A user's own file in a group the user is not in, as root leaves it when
// giving the file to the user or restoring the user's home: the user's save
// keeps the file the user's and gives it the user's own group, as a text
// editor's save does. A group the user is in stays. Directly, through a
// link and by a copy over it.
TEST_F(FileIoTest, AUsersOwnFileStaysSavableWhateverItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another group takes root";
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  if (testing::ChildEnd(testing::ForkAsOtherUser([&] { return ::access(folder.c_str(), W_OK) == 0 ? 0 : 1; })) != "0")
    GTEST_SKIP() << "the test folder is out of the other user's reach";
  constexpr gid_t kClub = 4242;  // a further group of the user's
  const struct {
    gid_t before, after;
  } groups[] = {{0, testing::kOtherGroup}, {kClub, kClub}, {testing::kOtherGroup, testing::kOtherGroup}};
  Write("copy source", "copied");
  fs::create_symlink("game.tvn", Path("link.tvn"));
  for (const auto& gr : groups) {
    for (const std::string& path : {Path("game.tvn"), Path("link.tvn")}) {
      SCOPED_TRACE(std::to_string(gr.before) + " " + path);
      Write("game.tvn", "the user's game");
      ASSERT_EQ(::chown(Path("game.tvn").c_str(), testing::kOtherUser, gr.before), 0);
      ASSERT_EQ(::chmod(Path("game.tvn").c_str(), 0640), 0);
      const std::string end = testing::ChildEnd(testing::ForkAsOtherUser(
          [&] {
            std::string error, copyError;
            const bool replaced = ReplaceFile(path, "new game", &error);
            const bool copied = replaced && CopyWholeFile(Path("copy source"), path, &copyError);
            if (!replaced || !copied) std::fprintf(stderr, "%s%s\n", error.c_str(), copyError.c_str());
            return replaced && copied ? 0 : 1;
          },
          kClub));
      EXPECT_EQ(end, "0") << "refused";
      struct stat now {};
      ASSERT_EQ(::stat(Path("game.tvn").c_str(), &now), 0);
      EXPECT_EQ(now.st_uid, testing::kOtherUser);
      EXPECT_EQ(now.st_gid, gr.after);
      EXPECT_EQ(now.st_mode & 07777, 0640u);
      EXPECT_EQ(Read("game.tvn"), "copied");
    }
  }
  EXPECT_TRUE(fs::is_symlink(Path("link.tvn")));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"game.tvn", "link.tvn", "copy source"})) << "a temporary was left";
}

// Folders and files that root's run makes inside another user's folder (a
// run with the user's home, which has the user's identity: a child process
// here) are that user's, with the user's group, however deep below it they
// are made; inside root's own folder root's run keeps root's identity and
// they stay root's. A file of root's that was there stays root's and as it
// was where the run is the user's.
TEST_F(FileIoTest, WhatRootMakesInAnotherUsersFolderIsThatUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files for another user takes root";
  Write("copy source", "copied");
  const struct {
    const char* home;
    uid_t uid;
    gid_t gid;
  } homes[] = {{"nobody's", testing::kOtherUser, testing::kOtherGroup}, {"root's", 0, 0}};
  for (const auto& h : homes) {
    SCOPED_TRACE(h.home);
    const fs::path home = folder / h.home;
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), h.uid, h.gid), 0);
    // Root's file there before: it stays root's.
    ASSERT_EQ(::close(::creat((home / "root.pdn").c_str(), 0644)), 0);
    const fs::path data = home / ".local" / "share" / "Morventa8";
    const bool users = h.uid != 0;
    const auto run = [&] {
      std::string error;
      const auto made = [&error](bool ok, int code) { return ok ? 0 : (std::fprintf(stderr, "%s\n", error.c_str()), code); };
      if (int e = made(MakeFolders((data / "variants" / "uservariants").string(), &error), 1)) return e;
      if (int e = made(MakeFolders(data.string(), &error), 2)) return e;  // already there
      if (int e = made(ReplaceFile((data / "tavrin.ini").string(), "settings", &error), 3)) return e;
      // Root's file is the user's to replace only where the run is root's.
      if (ReplaceFile((home / "root.pdn").string(), "root's games", &error) == users) return 4;
      if (int e = made(CopyWholeFile(Path("copy source"), (data / "tavrin.sav").string(), &error), 5)) return e;
      std::FILE* log = OpenRegularFile((data / "tavrin.log").string(), OpenMode::Append, &error);
      if (int e = made(log != nullptr, 6)) return e;
      if (std::fputs("a line\r\n", log) < 0 || std::fclose(log) != 0) return 7;
      // A new collection: the empty file made to hold its lock, then the save.
      FileLock lock((data / "club.pdn").string(), 10);
      if (!lock.held()) return 8;
      return made(ReplaceFile((data / "club.pdn").string(), "[Event \"Club\"]\r\n", &error), 9);
    };
    EXPECT_EQ(users ? testing::ChildEnd(testing::ForkTakingIdentity(run, h.uid, h.gid), 60) : std::to_string(run()),
              "0");
    if (users) {
      EXPECT_EQ(Read(std::string(h.home) + "/root.pdn"), "");
    }
    size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(home)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      const bool roots = e.path().filename() == "root.pdn";
      EXPECT_EQ(st.st_uid, roots ? 0u : h.uid) << e.path();
      EXPECT_EQ(st.st_gid, roots ? 0u : h.gid) << e.path();
      ++seen;
    }
    EXPECT_EQ(seen, 10u);  // .local share Morventa8 variants uservariants, four files, root.pdn
  }
}

// A named pipe (or a device) at the name of a file the program reads or
// writes is refused at once with a reason, whether or not a program has the
// pipe open, and is left as it is: no reader or writer waits on it, and none
// opens it. Each case runs in a child process of its own that a wait would
// hold.
TEST_F(FileIoTest, ANamedPipeAtAFileNameNeverHoldsTheProgram) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0666), 0);
  fs::create_symlink("pipe", Path("link to pipe"));
  Write("copy source", "copied");
  const struct {
    const char* name;
    std::function<bool()> refused;
  } cases[] = {
      {"whole read", [&] { return ReadFileChecked(Path("pipe"), 100).reason == "it is not a file"; }},
      {"leading lines", [&] { return ReadLeadingLines(Path("pipe"), 3, 100).reason == "it is not a file"; }},
      {"read through a link", [&] { return !ReadWholeFile(Path("link to pipe")); }},
      {"copied from", [&] {
         std::string error;
         return !CopyWholeFile(Path("pipe"), Path("copy"), &error) && error == "cannot read \"" + Path("pipe") + "\"";
       }},
      {"appended to", [&] {
         std::string why;
         return !OpenRegularFile(Path("pipe"), OpenMode::Append, &why) && why == "it is not a file";
       }},
      {"appended to through a link", [&] { return !OpenRegularFile(Path("link to pipe"), OpenMode::Append); }},
  };
  for (const bool otherEndOpen : {false, true}) {
    // A program that has the pipe open for reading and writing, so that
    // opening it would not wait but reading it would.
    const int held = otherEndOpen ? ::open(Path("pipe").c_str(), O_RDWR | O_NONBLOCK) : -1;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (otherEndOpen ? ", held open" : ""));
      const pid_t child = ::fork();
      if (child == 0) ::_exit(c.refused() ? 0 : 1);
      EXPECT_EQ(testing::ChildEnd(child, 60), "0");
    }
    if (held >= 0) ::close(held);
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"pipe", "link to pipe", "copy source"}));
}

// A save that a run never finished, in a folder its user may write but not
// list (0300), leaves its temporary there. The next save of that file, by a
// later run, removes it all the same. The run that leaves it is a program of
// that user's killed while it saves.
TEST_F(FileIoTest, ASaveCutShortInAFolderItsUserMayNotListLeavesNothingForGood) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's takes root";
  const fs::path box = DropBox(folder);
  const std::string game = (box / "game.tvn").string();
  auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(box))
      if (e.path().filename().string() != "game.tvn") found.push_back(e.path().string());
    return found;
  };
  // A program that saves over and over until it is killed in the middle of
  // a save, which leaves its temporary.
  const std::string big(4u << 20, 'x');
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (temporaries().empty() && std::chrono::steady_clock::now() < deadline) {
    const pid_t saver = testing::ForkAsOtherUser([&] {
      for (;;)
        if (!ReplaceFile(game, big)) return 1;
    });
    ASSERT_GT(saver, 0);
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporaries().empty() && std::chrono::steady_clock::now() < patience)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(saver, SIGKILL);
    testing::ChildEnd(saver);
  }
  const std::vector<std::string> left = temporaries();
  ASSERT_FALSE(left.empty()) << "no save was cut short";
  // Left by an earlier run.
  for (const std::string& t : left) fs::last_write_time(t, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string end = testing::ChildEnd(testing::ForkAsOtherUser([&] {
    std::string error;
    if (ReplaceFile(game, "the next game", &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }), 60);
  EXPECT_EQ(end, "0");
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  EXPECT_EQ(ReadWholeFile(game), "the next game");
}

// In a folder of another user's, root's run has that user's identity (as the
// program takes it, in a child process here): a link of the user's to a file
// of root's, a dangling one to a folder of root's, and a second name of
// root's file get every reader and writer the system's refusal, and root's
// file stays as it was. Root's file the user could not read shows nowhere.
// In root's own folder root's run keeps root's identity and the same links
// are followed, as a user's own run follows the user's own links.
TEST_F(FileIoTest, InAnotherUsersFolderNoNameLeadsToAFileThatUserCouldNotUse) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's takes root";
  const fs::path secret = folder / "secret";
  const std::string rootsText = "root's own text\n";
  Write("secret", rootsText);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  Write("copy source", "copied");
  struct Place {
    const char* name;
    uid_t owner;
    bool refused;  // root's run there is the user's: names leading to root's file are refused
  };
  const Place places[] = {{"nobody's", testing::kOtherUser, true}, {"root's", 0, false}};
  for (const Place& place : places) {
    const fs::path there = folder / place.name;
    fs::create_directory(there);
    ASSERT_EQ(::chown(there.c_str(), place.owner, place.owner), 0);
    auto userOwns = [&](const fs::path& p) {
      ASSERT_EQ(::lchown(p.c_str(), place.owner, place.owner), 0);
    };
    // Root's run there: with the user's identity in the user's folder.
    auto asRun = [&](const std::function<bool()>& use) {
      if (!place.refused) return use();
      return testing::ChildEnd(testing::ForkTakingIdentity([&] { return use() ? 1 : 0; }), 60) == "1";
    };
    // The user's own file, and a link to it: always used.
    Write(std::string(place.name) + "/own.txt", "the user's text\n");
    userOwns(there / "own.txt");
    fs::create_symlink(there / "own.txt", there / "link to own.txt");
    userOwns(there / "link to own.txt");
    const struct Name {
      const char* name;
      std::function<void(const fs::path&)> make;
    } names[] = {
        {"link to root's file", [&](const fs::path& p) { fs::create_symlink(secret, p); userOwns(p); }},
        {"second name of root's file", [&](const fs::path& p) { fs::create_hard_link(secret, p); }},
        {"link to nothing", [&](const fs::path& p) { fs::create_symlink(folder / "nothing", p); userOwns(p); }},
    };
    for (const Name& n : names) {
      SCOPED_TRACE(std::string(place.name) + " folder, " + n.name);
      const fs::path p = there / n.name;
      const std::string path = p.string();
      const bool toSecret = std::string(n.name) != "link to nothing";
      const struct Use {
        const char* name;
        bool reads;  // what it does reaches the file only for reading
        std::function<bool()> run;
      } uses[] = {
          {"read whole", true, [&] { return ReadFileChecked(path, 1000).status == ReadStatus::Ok; }},
          {"read lines", true, [&] { return ReadLeadingLines(path, 3, 100).status == ReadStatus::Ok; }},
          {"copied from", true, [&] { return CopyWholeFile(path, (there / "copy").string()); }},
          {"appended to", false, [&] {
             const OpenFile f(OpenRegularFile(path, OpenMode::Append));
             return f && std::fputs("appended\n", f.get()) >= 0;
           }},
          {"replaced", false, [&] { return ReplaceFile(path, "replaced\n"); }},
          {"copied over", false, [&] { return CopyWholeFile(Path("copy source"), path); }},
      };
      for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        n.make(p);
        const bool done = asRun(u.run);
        if (place.refused) {
          EXPECT_FALSE(done);
        } else if (toSecret || !u.reads) {
          EXPECT_TRUE(done);
        }
        if (place.refused) {
          EXPECT_EQ(ReadWholeFile(secret.string()), rootsText);
          EXPECT_FALSE(fs::exists(folder / "nothing"));
          for (const auto& e : fs::directory_iterator(there)) {
            if (fs::is_symlink(e.path()) || e.path().filename() == n.name) continue;
            EXPECT_EQ(ReadWholeFile(e.path().string()).value_or("").find(rootsText), std::string::npos) << e.path();
          }
        }
        Write("secret", rootsText);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        fs::remove(folder / "nothing");
        fs::remove(there / "copy");
        fs::remove(p);
      }
    }
    // The user's own file, directly and through the user's own link.
    for (const char* name : {"own.txt", "link to own.txt"}) {
      SCOPED_TRACE(std::string(place.name) + " folder, " + name);
      const std::string path = (there / name).string();
      EXPECT_TRUE(asRun([&] { return ReadWholeFile(path).value_or("<refused>").substr(0, 16) == "the user's text\n"; }));
      EXPECT_TRUE(asRun([&] { return OpenFile(OpenRegularFile(path, OpenMode::Append)) != nullptr; }));
      EXPECT_TRUE(asRun([&] { return ReplaceFile(path, "the user's text\nsaved\n"); }));
    }
    EXPECT_TRUE(fs::is_symlink(there / "link to own.txt"));
    struct stat own {};
    ASSERT_EQ(::stat((there / "own.txt").c_str(), &own), 0);
    EXPECT_EQ(own.st_uid, place.owner);
  }
}

// A plain user's run opens whatever the system lets that user open: a game
// that another user made readable, in a folder of a third user's (a club
// folder, /tmp), read directly, through the user's link, and through a link
// of the folder's owner, as `cat` reads it.
TEST_F(FileIoTest, APlainUserReadsAnotherUsersReadableGameInAThirdUsersFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of three users take root";
  constexpr uid_t kAlice = 12345, kClub = 23456;
  const std::string game = "[Event \"Club night\"]\r\n\r\n1. 11-15 *\r\n";
  Write("club/alice-game.pdn", game);
  ASSERT_EQ(::chown(Path("club").c_str(), kClub, kClub), 0);
  ASSERT_EQ(::chmod(Path("club").c_str(), 01777), 0);
  ASSERT_EQ(::chown(Path("club/alice-game.pdn").c_str(), kAlice, kAlice), 0);
  ASSERT_EQ(::chmod(Path("club/alice-game.pdn").c_str(), 0644), 0);
  fs::create_symlink("alice-game.pdn", Path("club/the club's link.pdn"));
  ASSERT_EQ(::lchown(Path("club/the club's link.pdn").c_str(), kClub, kClub), 0);
  fs::create_directory(Path("mine"));
  ASSERT_EQ(::chown(Path("mine").c_str(), testing::OtherUser(), testing::kOtherGroup), 0);
  const std::string end = testing::ChildEnd(testing::ForkAsOtherUser([&] {
    if (::symlink(Path("club/alice-game.pdn").c_str(), Path("mine/link.pdn").c_str()) != 0) return 9;
    int code = 0;
    for (const char* name : {"club/alice-game.pdn", "club/the club's link.pdn", "mine/link.pdn"}) {
      ++code;
      const FileRead read = ReadFileChecked(Path(name), 1000);
      if (read.status != ReadStatus::Ok || read.bytes != game) {
        std::fprintf(stderr, "%s: %s\n", name, read.reason.c_str());
        return code;
      }
      if (ReadLeadingLines(Path(name), 1, 100).bytes != "[Event \"Club night\"]\r\n") return 10 + code;
    }
    return 0;
  }), 60);
  EXPECT_EQ(end, "0");
}

// A chain of links at a file's name is followed as far as the system follows
// it (what open() reaches): a chain of 33 links to a file is read, appended
// to, locked and replaced through, the links staying links and the file at
// its end taking the change; a chain of 33 to a name with nothing at it
// makes the file there. A chain longer than the system follows is refused
// with the system's reason, and nothing of it changes.
TEST_F(FileIoTest, AChainOfLinksIsFollowedAsFarAsTheSystemFollowsIt) {
  for (const int length : {33, 39, 45}) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (dangling ? " links to nothing" : " links to a file"));
      const fs::path chain = folder / ("chain " + std::to_string(length) + (dangling ? " nothing" : ""));
      fs::create_directories(chain / "end");
      const fs::path end = chain / "end/club.pdn";
      if (!dangling) Write((end.lexically_relative(folder)).string(), "[Event \"old\"]\r\n");
      // Link k names link k+1, the last one names the file.
      for (int k = length; k >= 1; --k) {
        const fs::path next = k == length ? fs::path("end/club.pdn") : fs::path("link " + std::to_string(k + 1));
        fs::create_symlink(next, chain / ("link " + std::to_string(k)));
      }
      const std::string first = (chain / "link 1").string();
      const int fd = ::open(first.c_str(), O_RDONLY | O_CREAT, 0644);
      const bool followed = fd >= 0;
      const int systemsError = errno;
      if (followed) ::close(fd);
      if (dangling && followed) fs::remove(end);  // only the system's answer was wanted
      ASSERT_EQ(followed, length <= 40) << std::strerror(systemsError);
      std::string error;
      const bool replaced = ReplaceFile(first, "[Event \"new\"]\r\n", &error);
      EXPECT_EQ(replaced, followed) << error;
      {
        const FileLock lock(first, 10);
        EXPECT_EQ(lock.held(), followed) << lock.failure();
      }
      {
        const OpenFile appended(OpenRegularFile(first, OpenMode::Append, &error));
        EXPECT_EQ(appended != nullptr, followed) << error;
        if (appended) std::fputs("[Round \"2\"]\r\n", appended.get());
      }
      if (!followed) {
        EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
      }
      for (int k = 1; k <= length; ++k)
        EXPECT_TRUE(fs::is_symlink(chain / ("link " + std::to_string(k)))) << "link " << k;
      if (followed) {
        EXPECT_EQ(ReadWholeFile(end.string()).value_or("<missing>"), "[Event \"new\"]\r\n[Round \"2\"]\r\n");
        EXPECT_EQ(ReadFileChecked(first, 1000).bytes, "[Event \"new\"]\r\n[Round \"2\"]\r\n");
      } else {
        EXPECT_EQ(ReadWholeFile(end.string()).value_or("<missing>"), dangling ? "<missing>" : "[Event \"old\"]\r\n");
        EXPECT_NE(ReadFileChecked(first, 1000).status, ReadStatus::Ok);
      }
      EXPECT_EQ(Names(chain / "end"), dangling && !followed ? std::set<std::string>{} : std::set<std::string>{"club.pdn"});
    }
  }
}

}  // namespace
}  // namespace m8
