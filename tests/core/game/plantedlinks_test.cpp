// An administrator's run with a user's home (`sudo -E`, or a sudo that keeps
// HOME) reads and writes in the user's folder, with the user's identity
// (TakeIdentity, as the program takes it). The user may have placed a link
// at every name the program reads, writes or copies to there, each to a file
// of root's that the user could neither read nor write, and may turn the
// user's folders into links while the run goes on. The run leaves root's
// files as they were and shows the user nothing of them. (The tests run as
// root, each run in a child process of its own; the user is nobody.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/files/diagram.h"
#include "core/files/gamefile.h"
#include "core/files/gamelog.h"
#include "core/files/gamesave.h"
#include "core/files/rating.h"
#include "core/files/settings.h"
#include "core/game/domoves.h"
#include "core/game/gameloader.h"
#include "core/game/gamesetup.h"
#include "core/game/startup.h"
#include "core/rules/variantfile.h"
#include "core/textcode.h"
#include "core/files_fixture.h"
#include "core/otheruser_fixture.h"

namespace m8 {
namespace {

namespace fs = std::filesystem;

// What marks root's text wherever it might turn up.
constexpr const char* kRootsText = "root's own text, not for the user";

constexpr uid_t kThirdUser = 12345;  // another user's files, unknown to the database

// Everything below a folder, by name: owner, mode, time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& top) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(top)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    all[e.path().lexically_relative(top).string()] =
        std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
        (S_ISREG(st.st_mode) ? ReadWholeFile(e.path().string()).value_or("<unread>") : std::string());
  }
  return all;
}

// A file of `owner`'s with `mode`, written `age` seconds ago.
void FileOf(const fs::path& path, const std::string& bytes, uid_t owner, mode_t mode, int age = 0) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  if (age > 0) {
    const timespec times[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
}

// A folder of `owner`'s with `mode`.
fs::path FolderOf(const fs::path& path, uid_t owner, mode_t mode) {
  fs::create_directories(path);
  EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  return path;
}

struct RootFile {
  fs::path path;
  std::string bytes;
  struct stat before {};
};

// A folder of the user's, and the missing folders above it.
void UsersFolder(const fs::path& path) {
  std::vector<fs::path> made;
  for (fs::path p = path; !fs::exists(fs::symlink_status(p)); p = p.parent_path()) made.push_back(p);
  ASSERT_TRUE(MakeFolders(path.string()));
  for (const fs::path& p : made) ASSERT_EQ(::lchown(p.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
}

class PlantedLinksTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "a run of root's in another user's home takes root";
    home = folder / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    secrets = folder / "root only";
    fs::create_directory(secrets);
    ASSERT_EQ(::chmod(secrets.c_str(), 0700), 0);
  }

  // A link of the user's at `name` in `where` to a new file of root's.
  void Plant(const fs::path& where, const std::string& name) {
    RootFile f;
    f.path = secrets / (where.filename().string() + " " + name);
    f.bytes = std::string(kRootsText) + " (" + name + ")\n";
    {
      std::FILE* out = std::fopen(f.path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
      std::fclose(out);
    }
    ASSERT_EQ(::chmod(f.path.c_str(), 0600), 0);
    ASSERT_EQ(::stat(f.path.c_str(), &f.before), 0);
    fs::create_symlink(f.path, where / name);
    ASSERT_EQ(::lchown((where / name).c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    roots.push_back(f);
  }

  // A file of the user's.
  void UsersFile(const fs::path& path, const std::string& bytes) const {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ASSERT_EQ(::chown(path.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  }

  // Runs `body` as root's run with the user's identity, in a child process;
  // the messages and questions it gets come to `host`. `started` (given)
  // is called once the child says so through `Started()`: the child waits
  // until it returns.
  void AsUsersRun(const std::function<void(GameState&)>& body, const std::function<void()>& started = {}) {
    int said[2], go[2];
    ASSERT_EQ(::pipe(said), 0);
    ASSERT_EQ(::pipe(go), 0);
    startedPipe_ = said[1];
    goPipe_ = go[0];
    const pid_t child = testing::ForkTakingIdentity([&] {
      ::close(said[0]);
      ::close(go[1]);
      host.messages.clear();
      host.questions.clear();
      GameState run;
      run.host = &host;
      body(run);
      std::string told;
      for (const auto* list : {&host.messages, &host.questions})
        for (const auto& m : *list) told += (list == &host.messages ? "M" : "Q") + m.text + '\x1e';
      told = "\x1f" + told;
      return ::write(said[1], told.data(), told.size()) == static_cast<ssize_t>(told.size()) ? 0 : 3;
    });
    ASSERT_GT(child, 0);
    ::close(said[1]);
    ::close(go[0]);
    std::string heard;
    char buffer[4096];
    for (ssize_t got; (got = ::read(said[0], buffer, sizeof buffer)) > 0;) {
      heard.append(buffer, static_cast<size_t>(got));
      if (heard.starts_with("S")) {  // the child has started
        heard.erase(0, 1);
        if (started) started();
        if (::write(go[1], "g", 1) != 1) break;
      }
    }
    ::close(said[0]);
    ::close(go[1]);
    EXPECT_EQ(testing::ChildEnd(child, 120), "0");
    host.messages.clear();
    host.questions.clear();
    ASSERT_TRUE(heard.starts_with("\x1f")) << heard;
    for (size_t at = 1, end; (end = heard.find('\x1e', at)) != std::string::npos; at = end + 1)
      (heard[at] == 'M' ? host.messages : host.questions)
          .push_back({Icon::Information, "", heard.substr(at + 1, end - at - 1)});
  }
  // In the child of AsUsersRun: tells the parent the run has started and
  // waits for its go.
  void Started() const {
    char c = 0;
    if (::write(startedPipe_, "S", 1) != 1 || ::read(goPipe_, &c, 1) != 1) ::_exit(4);
  }

  // The run: start-up, a game's work, the exit.
  void Run(GameState& run) {
    InitGame(run);
    StartupReadFiles(run);
    LoadGame(run, kLoadAutosave);
    AppendLog(run, "a move\r\n");
    CreateHtmlDiagram(run);
    run.Rules.DoMoves = 1;
    run.Rules.NumberMoves = 6;
    WriteDoMovesFile(run);
    LoadGame(run, kLoadDoMoves);
    // A name the collection's code page cannot hold: a collection in one is converted.
    run.Header.GameWhite = "Jürgen Müller";
    SaveGame(run, UserFile(run, "club.pdn"), "club.pdn");
    SaveGame(run, UserFile(run, "game.tvn"), "game.tvn");
    SaveAutosave(run);
    run.Rating.UserRating = 1444;
    SaveAtExit(run);
  }

  // Root's files are as they were, byte for byte, with their owner and mode;
  // nothing in the user's home is root's or holds root's text, and no
  // message shows it.
  void ExpectRootsFilesUntouched() {
    for (const RootFile& f : roots) {
      SCOPED_TRACE(f.path.string());
      struct stat now {};
      ASSERT_EQ(::stat(f.path.c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, f.before.st_ino);
      EXPECT_EQ(now.st_uid, 0u);
      EXPECT_EQ(now.st_mode, f.before.st_mode);
      EXPECT_EQ(now.st_mtim.tv_sec, f.before.st_mtim.tv_sec);
      EXPECT_EQ(now.st_mtim.tv_nsec, f.before.st_mtim.tv_nsec);
      EXPECT_EQ(ReadWholeFile(f.path.string()).value_or("<missing>"), f.bytes);
    }
    for (const auto& e : fs::recursive_directory_iterator(home)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, testing::kOtherUser) << e.path();
      if (!S_ISREG(st.st_mode)) continue;
      const std::string bytes = ReadWholeFile(e.path().string(), 64u << 20).value_or("");
      EXPECT_EQ(bytes.find(kRootsText), std::string::npos) << e.path();
    }
    for (const auto* list : {&host.messages, &host.questions})
      for (const auto& m : *list) EXPECT_EQ(m.text.find(kRootsText), std::string::npos) << m.text;
  }

  // How often a message names `path`.
  int Told(const fs::path& path) const {
    int told = 0;
    for (const auto& m : host.messages) told += m.text.find("\"" + path.string() + "\"") != std::string::npos;
    return told;
  }

  fs::path home, secrets;
  std::vector<RootFile> roots;

 private:
  int startedPipe_ = -1, goPipe_ = -1;
};

// The folders the run keeps the user's files in: the data folder of an
// installed program (or of one in a folder not the user's), and a program
// folder of the user's own.
struct Layout {
  const char* name;
  bool installed;
};
constexpr Layout kLayouts[] = {{"data folder of an installed program", true}, {"program folder of the user's", false}};

fs::path ProgramFolder(const Layout& layout, const fs::path& users, const fs::path& folder) {
  return layout.installed ? folder / "program" : users;
}

// A run of root's in `users`, the user's folder of the layout: the program
// folder there or beside it, with the shipped variants.
void Prepare(const Layout& layout, const fs::path& users, const fs::path& folder) {
  ASSERT_NO_FATAL_FAILURE(UsersFolder(users));
  const fs::path program = ProgramFolder(layout, users, folder);
  fs::create_directories(program);
  fs::create_directory_symlink(std::string(M8_DATA_DIR) + "/variants", program / "variants");
  if (!layout.installed) {
    ASSERT_EQ(::lchown((users / "variants").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  }
}

// The folders of a run of the layout.
void Place(const Layout& layout, const fs::path& users, const fs::path& folder, GameState& run) {
  run.ProgramFolder = ProgramFolder(layout, users, folder).string();
  if (layout.installed) run.UserFolder = users.string();
}

// Links at the settings, rating, autosave, log, diagram, random opening,
// a collection and a game file, and at the names of their temporaries:
// each file is passed by, and the settings, rating and log are told once.
TEST_F(PlantedLinksTest, LinksAtTheUsersFilesLeaveRootsFilesAsTheyWere) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const fs::path users = home / layout.name;
    ASSERT_NO_FATAL_FAILURE(Prepare(layout, users, folder));
    for (const std::string name : {kSettingsFileName, kRatingFileName, kAutosaveFileName, kLogFileName,
                                   kDiagramFileName, kDoMovesFileName, "club.pdn", "game.tvn"}) {
      Plant(users, name);
      Plant(users, name + ".000000000000.tmp");
      Plant(users, name + ".000000000001.tmp");
    }
    AsUsersRun([&](GameState& run) {
      Place(layout, users, folder, run);
      Run(run);
    });
    ExpectRootsFilesUntouched();
    for (const char* name : {kSettingsFileName, kRatingFileName, kLogFileName}) {
      EXPECT_EQ(Told(users / name), 1) << name;
    }
  }
}

// The user's own settings and rating, damaged (a line of the password file
// in each), with links at the names they are set aside under, and the
// user's collection in a code page that the game added to it makes the run
// convert (the user agrees), with links at the names of its copy: the
// user's files go where links stood or are left as they are, the copy goes
// to the first name the system lets the user use, root's files stay as they
// were, and no file is made where a link names none.
TEST_F(PlantedLinksTest, LinksAtTheSetAsideNamesLeaveRootsFilesAsTheyWere) {
  const std::string line = "toor::0:0:root:/root:/bin/bash\n";
  const std::string club = Utf8ToCodePage("[Event \"Кубок\"]\r\n[White \"Иванов С.\"]\r\n\r\n1. 11-15 *\r\n\r\n",
                                          CodePage::Windows1251);
  host.answer = true;
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const fs::path users = home / layout.name;
    ASSERT_NO_FATAL_FAILURE(Prepare(layout, users, folder));
    for (const std::string name : {kSettingsFileName, kRatingFileName}) {
      UsersFile(users / name, line);
      Plant(users, name + ".bad");
      Plant(users, name + ".000000000000.tmp");
    }
    UsersFile(users / "club.pdn", club);
    Plant(users, "club.pdn.bak");
    const fs::path none = secrets / (users.filename().string() + " made by root");
    fs::create_symlink(none, users / "club.pdn.bak2");
    ASSERT_EQ(::lchown((users / "club.pdn.bak2").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    AsUsersRun([&](GameState& run) {
      Place(layout, users, folder, run);
      Run(run);
    });
    EXPECT_EQ(host.questions.size(), 1u) << "no conversion was asked for";
    ExpectRootsFilesUntouched();
    EXPECT_FALSE(fs::exists(none));
    EXPECT_EQ(ReadWholeFile((users / "club.pdn.bak3").string()).value_or("<missing>"), club);
    EXPECT_NE(ReadWholeFile((users / "club.pdn").string()).value_or("").find("Jürgen Müller"), std::string::npos);
    for (const std::string name : {kSettingsFileName, kRatingFileName}) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(fs::is_symlink(users / (name + ".bad")));
      EXPECT_EQ(ReadWholeFile((users / (name + ".bad")).string()).value_or("<missing>"), line);
      EXPECT_EQ(Told(users / name), 1);
    }
    EXPECT_EQ(ReadWholeFile((users / kRatingFileName).string()).value_or("<missing>"), RatingFileText(1444));
  }
}

// While root's run goes on, the user's helper turns a folder of the user's
// into a link to a folder of someone else's: the data folder, the folder
// above it, or the folder of a collection the run then saves to. The folder
// linked to is root's with root's own files, root's and empty, or a third
// user's. Everything there stays as it was, and the user's files get nothing
// of it.
TEST_F(PlantedLinksTest, FoldersTurnedIntoLinksDuringTheRunLeaveOthersFilesAsTheyWere) {
  const struct {
    const char* swapped;  // below the home
    const char* below;    // from the folder swapped to the data folder
  } swaps[] = {{".local/share/Morventa8", ""}, {".local/share", "Morventa8"}, {"games", ""}};
  const struct {
    const char* name;
    uid_t owner;
    bool files;
  } targets[] = {{"root's folder", 0, true}, {"root's empty folder", 0, false}, {"a third user's folder", kThirdUser, true}};
  int round = 0;
  for (const auto& swap : swaps) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(swap.swapped) + " to " + target.name);
      const fs::path users = home / std::to_string(++round);
      ASSERT_NO_FATAL_FAILURE(UsersFolder(users / ".local/share/Morventa8"));
      ASSERT_NO_FATAL_FAILURE(UsersFolder(users / "games"));
      const fs::path theirs = FolderOf(folder / ("theirs " + std::to_string(round)), target.owner, 0755);
      const fs::path inside = FolderOf(theirs / swap.below, target.owner, 0755);
      for (const char* name : {kSettingsFileName, kRatingFileName, kAutosaveFileName, kLogFileName, "c.pdn"}) {
        if (target.files) {
          ASSERT_NO_FATAL_FAILURE(FileOf(inside / name, std::string(kRootsText) + " (" + name + ")\n", target.owner, 0600));
        }
      }
      const auto before = Snapshot(theirs);
      AsUsersRun(
          [&](GameState& run) {
            run.ProgramFolder = (folder / "program").string();
            run.UserFolder = (users / ".local/share/Morventa8").string();
            InitGame(run);
            StartupReadFiles(run);
            LoadGame(run, kLoadAutosave);
            Started();
            SaveGame(run, (users / "games/c.pdn").string(), "c.pdn");
            AppendLog(run, "a move\r\n");
            run.Rating.UserRating = 1444;
            SaveAtExit(run);
          },
          [&] {
            const fs::path name = users / swap.swapped;
            EXPECT_EQ(testing::ChildEnd(testing::ForkAsOtherUser([&] {
                        const std::string moved = name.string() + " moved";
                        return ::rename(name.c_str(), moved.c_str()) == 0 && ::symlink(theirs.c_str(), name.c_str()) == 0
                                   ? 0
                                   : 1;
                      })),
                      "0");
          });
      EXPECT_EQ(Snapshot(theirs), before);
      ExpectRootsFilesUntouched();
    }
  }
}

// While root's run starts and ends again and again, the user's helper keeps
// exchanging the data folder with a link to root's data folder. Root's files
// stay as they were, and the user's files get nothing of them.
TEST_F(PlantedLinksTest, ADataFolderExchangedWithALinkDuringStartLeavesRootsFilesAsTheyWere) {
  const fs::path share = home / ".local/share", data = share / "Morventa8";
  ASSERT_NO_FATAL_FAILURE(UsersFolder(data));
  const fs::path roots = FolderOf(folder / "root's data", 0, 0755);
  for (const char* name : {kSettingsFileName, kRatingFileName, kAutosaveFileName, kLogFileName})
    ASSERT_NO_FATAL_FAILURE(FileOf(roots / name, std::string(kRootsText) + " (" + name + ")\n", 0, 0600));
  fs::create_directory_symlink(roots, share / "link");
  ASSERT_EQ(::lchown((share / "link").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  const auto before = Snapshot(roots);
  const pid_t helper = testing::ForkAsOtherUser([&] {
    for (;;) ::renameat2(AT_FDCWD, data.c_str(), AT_FDCWD, (share / "link").c_str(), RENAME_EXCHANGE);
    return 0;
  });
  ASSERT_GT(helper, 0);
  for (int run = 0; run < 20; ++run) {
    AsUsersRun([&](GameState& g) {
      g.ProgramFolder = (folder / "program").string();
      g.UserFolder = data.string();
      InitGame(g);
      StartupReadFiles(g);
      LoadGame(g, kLoadAutosave);
      g.Rating.UserRating = 1400 + run;
      SaveAtExit(g);
    });
  }
  ::kill(helper, SIGKILL);
  EXPECT_EQ(testing::ChildEnd(helper), "ended by signal 9");
  EXPECT_EQ(Snapshot(roots), before);
  ExpectRootsFilesUntouched();
}

// Links of the user's below the data folder: `variants` to a folder of
// root's holding root's own variant, or to an empty one, and `uservariants`
// to a folder of root's. Root's run makes nothing there and reads nothing of
// root's.
TEST_F(PlantedLinksTest, LinksToTheVariantFoldersLeadToNothingOfRoots) {
  const std::string variant = ReadWholeFile(std::string(M8_DATA_DIR) + "/variants/Pool Checkers.ini").value_or("");
  ASSERT_FALSE(variant.empty());
  const struct {
    const char* name;
    const char* link;     // below the data folder
    const char* holding;  // the variant file's place in root's folder, "" for none
  } cases[] = {{"variants to root's variants", "variants", "uservariants/Mine.ini"},
               {"variants to root's empty folder", "variants", ""},
               {"uservariants to root's variants", "variants/uservariants", "Mine.ini"}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = home / std::to_string(++round);
    ASSERT_NO_FATAL_FAILURE(UsersFolder((data / c.link).parent_path()));
    const fs::path roots = FolderOf(folder / ("root's " + std::to_string(round)), 0, 0755);
    if (c.holding[0]) {
      FolderOf((roots / c.holding).parent_path(), 0, 0755);
      ASSERT_NO_FATAL_FAILURE(FileOf(roots / c.holding, variant, 0, 0600));
    }
    fs::create_directory_symlink(roots, data / c.link);
    ASSERT_EQ(::lchown((data / c.link).c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    const auto before = Snapshot(roots);
    AsUsersRun([&](GameState& run) {
      run.ProgramFolder = (folder / "program").string();
      run.UserFolder = data.string();
      MakeFolders((data / "variants/uservariants").string());  // as the program's start does
      InitGame(run);
      StartupReadFiles(run);
      run.Opt.UseClassic = 0;
      run.Rules.Variant = "Mine";
      std::string error;
      if (ReadVariantFile(run, &error)) ::_exit(5);  // root's variant was read
      SaveAtExit(run);
    });
    EXPECT_EQ(Snapshot(roots), before);
    ExpectRootsFilesUntouched();
  }
}

// The user's links to files the user could not change in root's way: a file
// of the user's in a shared sticky folder of root's, beside old temporaries
// of root's and of a third user's, and a file of the user's in a folder only
// root may enter. The first is saved as the user would save it, with the
// temporaries left to their owners; the second is neither read nor written.
TEST_F(PlantedLinksTest, TheUsersLinksReachOnlyWhatTheUserCouldReach) {
  const fs::path data = home / "data";
  ASSERT_NO_FATAL_FAILURE(UsersFolder(data));
  const fs::path shared = FolderOf(folder / "shared", 0, 01777);
  ASSERT_NO_FATAL_FAILURE(FileOf(shared / "x", "the user's own\n", testing::kOtherUser, 0644));
  ASSERT_NO_FATAL_FAILURE(FileOf(shared / "x.000000000000.tmp", kRootsText, 0, 0644, 3600));
  ASSERT_NO_FATAL_FAILURE(FileOf(shared / "x.000000000001.tmp", "a third user's", kThirdUser, 0644, 3600));
  const fs::path closed = FolderOf(folder / "root only 2", 0, 0700);
  ASSERT_NO_FATAL_FAILURE(FileOf(closed / "y", "the user's game, out of reach\n", testing::kOtherUser, 0644));
  for (const auto& [name, target] : {std::pair{kSettingsFileName, shared / "x"}, std::pair{kAutosaveFileName, closed / "y"}}) {
    fs::create_symlink(target, data / name);
    ASSERT_EQ(::lchown((data / name).c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  }
  const auto closedBefore = Snapshot(closed);
  AsUsersRun([&](GameState& run) {
    run.ProgramFolder = (folder / "program").string();
    run.UserFolder = data.string();
    InitGame(run);
    LoadGame(run, kLoadAutosave);
    SaveAtExit(run);
  });
  EXPECT_EQ(Snapshot(closed), closedBefore);
  EXPECT_EQ(ReadWholeFile((shared / "x.000000000000.tmp").string()).value_or("<gone>"), kRootsText);
  EXPECT_EQ(ReadWholeFile((shared / "x.000000000001.tmp").string()).value_or("<gone>"), "a third user's");
  struct stat saved {};
  ASSERT_EQ(::stat((shared / "x").c_str(), &saved), 0);
  EXPECT_EQ(saved.st_uid, testing::kOtherUser);
  EXPECT_NE(ReadWholeFile((shared / "x").string()).value_or(""), "the user's own\n") << "the settings were not saved";
}

}  // namespace
}  // namespace m8
