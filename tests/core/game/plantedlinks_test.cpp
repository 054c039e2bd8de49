// An administrator's run with a user's home (`sudo -E`, or a sudo that keeps
// HOME) reads and writes in the user's folder. The user may have placed a
// link at every name the program reads, writes or copies to there, each to a
// file of root's that the user could neither read nor write. The run leaves
// those files as they were and shows the user nothing of them. (The tests
// run as root; the user is nobody.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
#include "core/textcode.h"
#include "core/files_fixture.h"
#include "core/otheruser_fixture.h"

namespace m8 {
namespace {

namespace fs = std::filesystem;

// What marks root's text wherever it might turn up.
constexpr const char* kRootsText = "root's own text, not for the user";

struct RootFile {
  fs::path path;
  std::string bytes;
  struct stat before {};
};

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
};

// The folders the run keeps the user's files in: the data folder of an
// installed program (or of one in a folder not the user's), and a program
// folder of the user's own.
struct Layout {
  const char* name;
  bool installed;
};
constexpr Layout kLayouts[] = {{"data folder of an installed program", true}, {"program folder of the user's", false}};

// A run of root's in `users`, the user's folder of the layout: the program
// folder there or beside it, with the shipped variants.
void Prepare(const Layout& layout, const fs::path& users, GameState& run, const fs::path& folder,
             testing::RecordingHost& host) {
  ASSERT_TRUE(MakeFolders(users.string()));
  run.host = &host;
  run.ProgramFolder = layout.installed ? (folder / "program").string() : users.string();
  if (layout.installed) run.UserFolder = users.string();
  fs::create_directories(run.ProgramFolder);
  fs::create_directory_symlink(std::string(M8_DATA_DIR) + "/variants", fs::path(run.ProgramFolder) / "variants");
  if (!layout.installed) {
    ASSERT_EQ(::lchown((users / "variants").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
  }
}

// Links at the settings, rating, autosave, log, diagram, random opening,
// a collection and a game file, and at the names of their temporaries:
// each file is passed by, and the settings, rating and log are told once.
TEST_F(PlantedLinksTest, LinksAtTheUsersFilesLeaveRootsFilesAsTheyWere) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const fs::path users = home / layout.name;
    GameState run;
    ASSERT_NO_FATAL_FAILURE(Prepare(layout, users, run, folder, host));
    for (const std::string name : {kSettingsFileName, kRatingFileName, kAutosaveFileName, kLogFileName,
                                   kDiagramFileName, kDoMovesFileName, "club.pdn", "game.tvn"}) {
      Plant(users, name);
      Plant(users, name + ".000000000000.tmp");
      Plant(users, name + ".000000000001.tmp");
    }
    host.messages.clear();
    Run(run);
    ExpectRootsFilesUntouched();
    for (const char* name : {kSettingsFileName, kRatingFileName, kLogFileName})
      EXPECT_EQ(Told(users / name), 1) << name;
  }
}

// The user's own settings and rating, damaged (a line of the password file
// in each), with links at the names they are set aside under, and the
// user's collection in a code page that the game added to it makes the run
// convert (the user agrees), with links at the names of its copy: the
// user's files go where links stood or are left as they are, root's files
// stay as they were, and no file is made where a link names none.
TEST_F(PlantedLinksTest, LinksAtTheSetAsideNamesLeaveRootsFilesAsTheyWere) {
  const std::string line = "toor::0:0:root:/root:/bin/bash\n";
  const std::string club = Utf8ToCodePage("[Event \"Кубок\"]\r\n[White \"Иванов С.\"]\r\n\r\n1. 11-15 *\r\n\r\n",
                                          CodePage::Windows1251);
  host.answer = true;
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const fs::path users = home / layout.name;
    GameState run;
    ASSERT_NO_FATAL_FAILURE(Prepare(layout, users, run, folder, host));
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
    host.messages.clear();
    host.questions.clear();
    Run(run);
    ExpectRootsFilesUntouched();
    EXPECT_FALSE(fs::exists(none));
    EXPECT_EQ(host.questions.size(), 1u) << "no conversion was asked for";
    EXPECT_EQ(ReadWholeFile((users / "club.pdn").string()).value_or("<missing>"), club);
    for (const std::string name : {kSettingsFileName, kRatingFileName}) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(fs::is_symlink(users / (name + ".bad")));
      EXPECT_EQ(ReadWholeFile((users / (name + ".bad")).string()).value_or("<missing>"), line);
      EXPECT_EQ(Told(users / name), 1);
    }
    EXPECT_EQ(ReadWholeFile((users / kRatingFileName).string()).value_or("<missing>"), RatingFileText(1444));
  }
}

}  // namespace
}  // namespace m8
