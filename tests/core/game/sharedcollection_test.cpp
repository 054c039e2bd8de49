// One PDN collection that two programs add games to at the same time: every
// game either program was told it saved is in the file.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/filelock.h"
#include "core/files/gamesave.h"
#include "core/files/pdn.h"
#include "core/files_fixture.h"
#include "core/lockholder_fixture.h"
#include "core/otheruser_fixture.h"
#include "core/game/gameloader.h"
#include "core/game/gamesetup.h"
#include "core/textcode.h"

namespace m8 {
namespace {

class SharedCollectionTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::create_directory_symlink(std::string(M8_DATA_DIR) + "/variants", folder / "variants");
    InitGame(g);
  }

  // Writes the file `name` (in a folder of its own) as the other user's,
  // its folder too.
  void WriteForOtherUser(const std::string& name, const std::string& bytes) {
    Write(name, bytes);
    const uid_t user = testing::OtherUser();
    const gid_t group = ::geteuid() == 0 ? testing::kOtherGroup : ::getegid();
    EXPECT_EQ(::chown(Path(name).c_str(), user, group), 0);
    EXPECT_EQ(::chown(std::filesystem::path(Path(name)).parent_path().c_str(), user, group), 0);
  }

  // Adds the game in hand to a UTF-8 collection as a save does, with as
  // little as can be between one save and the next: the program that gives
  // the lock up and takes it again the soonest.
  bool SaveAtOnce(const std::string& name) {
    const std::string game = "\r\n" + PdnGameText(g, PdnToday());
    const FileLock lock(Path(name), 10);
    if (!lock.held()) return false;
    const auto old = ReadWholeFile(Path(name), kMaxGameFileBytes);
    return old && ReplaceFile(Path(name), *old + game);
  }

  // A child process that waits at `gate` (until it is closed), then saves
  // games to `name` whose White is "Writer <writer>.<k>": `games` of them,
  // or (games < 0) one after another as fast as it can (SaveAtOnce) until
  // the pipe `stop` is closed. It writes one byte for each save to `result`: '+' for one that
  // reported success, '-' for one that failed; a counted writer stops at its
  // first failure.
  pid_t StartWriter(int writer, int games, const std::string& name, int gate[2], int result[2], int stop[2]) {
    const pid_t pid = ::fork();
    if (pid != 0) {
      ::close(result[1]);
      return pid;
    }
    ::alarm(290);  // just short of the test's own time limit: a busy machine makes every save slow
    ::close(gate[1]);
    ::close(result[0]);
    ::close(stop[1]);
    char byte;
    while (::read(gate[0], &byte, 1) > 0) {
    }
    auto stopped = [stop] {
      pollfd p{stop[0], POLLIN, 0};
      return ::poll(&p, 1, 0) != 0;  // closed, or the poll failed
    };
    for (int k = 0; games < 0 ? !stopped() : k < games; ++k) {
      g.Header.GameWhite = "Writer " + std::to_string(writer) + "." + std::to_string(k);
      const char saved = (games < 0 ? SaveAtOnce(name) : SaveGame(g, Path(name), name)) ? '+' : '-';
      if (::write(result[1], &saved, 1) != 1) ::_exit(2);
      if (saved == '-' && games >= 0) break;
    }
    for (const auto& m : host.messages) std::fprintf(stderr, "writer %d: %s\n", writer, m.text.c_str());
    ::_exit(0);
  }
};

// What a writer's saves reported, one byte each (see StartWriter).
std::string SavesOf(int result) {
  std::string saved;
  char buffer[64];
  ssize_t got;
  while ((got = ::read(result, buffer, sizeof buffer)) > 0) saved.append(buffer, static_cast<size_t>(got));
  ::close(result);
  return saved;
}

// Programs add games at the same time to a collection of 2.5 MB, and to a
// collection that does not exist yet: two add 40 games each while a third
// saves one game after another, as fast as it can, until they are done.
// Each save reads the whole file, adds its game and replaces the file, so
// without a lock the one that replaces last drops the others' games. The
// third program takes the lock again the moment it has given it up, so a
// save that waited gets it only in its turn: none may be refused as busy.
TEST_F(SharedCollectionTest, TwoProgramsAddingGamesLoseNone) {
  std::string big;
  for (int k = 0; big.size() < (5u << 19); ++k)
    big += "[Event \"Club " + std::to_string(k) +
           "\"]\r\n[White \"Old White\"]\r\n[Black \"Old Black\"]\r\n[Result \"*\"]\r\n\r\n"
           "1. 11-15 23-19 2. 8-11 22-17 3. 9-13 17x10 4. 6x15 21-17 5. 13x22 25x18 *\r\n\r\n";
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "a collection of 2.5 MB" : "a new collection");
    const std::string old = exists ? big : "";
    const std::string name = exists ? "club.pdn" : "new.pdn";
    if (exists) Write(name, old);
    constexpr int kWriters = 3, kGames = 40;  // the last writer saves until the others are done
    int gate[2], stop[2];
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(stop), 0);
    pid_t writers[kWriters];
    int results[kWriters];
    for (int w = 0; w < kWriters; ++w) {
      int result[2];
      ASSERT_EQ(::pipe(result), 0);
      writers[w] = StartWriter(w, w == kWriters - 1 ? -1 : kGames, name, gate, result, stop);
      ASSERT_GT(writers[w], 0);
      results[w] = result[0];
    }
    ::close(stop[0]);
    ::close(gate[0]);
    ::close(gate[1]);  // all start now
    std::string saved[kWriters];
    for (int w = 0; w < kWriters; ++w) {
      if (w == kWriters - 1) ::close(stop[1]);  // the others are done
      saved[w] = SavesOf(results[w]);
      EXPECT_EQ(testing::ChildEnd(writers[w]), "0") << "writer " << w;
    }
    // Counted in the bytes, without the program's reader: the old games as
    // they were, then each new game once, as long as its save said so.
    const std::string now = Read(name);
    ASSERT_EQ(now.substr(0, old.size()), old);
    for (int w = 0; w < kWriters; ++w) {
      if (w < kWriters - 1) {
        EXPECT_EQ(saved[w], std::string(kGames, '+')) << "saves of writer " << w;
      } else {
        EXPECT_EQ(saved[w].find('-'), std::string::npos) << "saves of writer " << w << ": " << saved[w];
      }
      for (size_t k = 0; k < saved[w].size(); ++k) {
        const std::string tag = "[White \"Writer " + std::to_string(w) + "." + std::to_string(k) + "\"]";
        const size_t at = now.find(tag, old.size());
        if (saved[w][k] == '+') {
          EXPECT_NE(at, std::string::npos) << tag << " reported saved, and lost";
        }
        if (at != std::string::npos) {
          EXPECT_EQ(now.find(tag, at + 1), std::string::npos) << tag << " twice";
        }
      }
    }
  }
}

// A program ended during a new collection's first save leaves the empty
// file that held its lock. Read while the save runs, and after the end, it
// is a collection of no games; a save adds its game to it as to a new
// collection.
TEST_F(SharedCollectionTest, TheEmptyFileOfAFirstSaveIsAnEmptyCollection) {
  const pid_t saving = testing::StartLockHolder(Path("new.pdn"));
  ASSERT_GT(saving, 0);
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "during the save" : "after it ended");
    if (!running) {
      ::kill(saving, SIGKILL);
      EXPECT_EQ(testing::ChildEnd(saving), "ended by signal 9");
    }
    ASSERT_EQ(Read("new.pdn"), "");
    host.messages.clear();
    EXPECT_FALSE(LoadGame(g, kLoadOpen, Path("new.pdn"), "new.pdn"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "No games found!");
  }
  host.messages.clear();
  g.Header.GameWhite = "Jones";
  ASSERT_TRUE(SaveGame(g, Path("new.pdn"), "new.pdn"));
  ASSERT_TRUE(SaveGame(g, Path("fresh.pdn"), "fresh.pdn"));
  EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(Read("new.pdn"), Read("fresh.pdn"));
  PdnFile file;
  FileProblem p;
  ASSERT_TRUE(ReadPdnFile(Read("new.pdn"), "new.pdn", file, p)) << p.text;
  ASSERT_EQ(file.games.size(), 1u);
  EXPECT_EQ(file.games[0].tags.White, "Jones");
}

// A host that, while the user thinks about a question, lets another program
// add games to the file.
class BusyHost : public testing::RecordingHost {
 public:
  bool askYesNo(std::string_view title, std::string_view text) override {
    if (meanwhile) meanwhile();
    return RecordingHost::askYesNo(title, text);
  }
  std::function<void()> meanwhile;
};

// A game that needs the file converted to UTF-8 waits for the user's answer
// with the file free. Another program adds a game meanwhile: the save reads
// the file again and asks again, since the file it would convert is another
// one now. Converted, it holds every game, and the copy beside it is the
// file as it was when the user agreed. A file that changes during every
// question is left to the other program, and the save says so.
TEST_F(SharedCollectionTest, AFileChangedDuringTheQuestionIsReadAgain) {
  BusyHost busy;
  g.host = &busy;
  const std::string old =
      Utf8ToCodePage("[White \"Ли Ю.\"]\r\n[Black \"Ким В.\"]\r\n\r\n1. 11-15 *\r\n", CodePage::Windows1251);
  const std::string other =
      Utf8ToCodePage("\r\n[White \"Пётр\"]\r\n[Black \"Иванов С.\"]\r\n\r\n1. 9-13 *\r\n", CodePage::Windows1251);
  Write("club.pdn", old);
  busy.meanwhile = [&] {
    if (busy.questions.empty()) Write("club.pdn", old + other);
  };
  busy.answer = true;
  g.Header.GameWhite = "Jürgen Müller";
  g.Header.GameBlack = "Ли Ю.";
  ASSERT_TRUE(SaveGame(g, Path("club.pdn"), "club.pdn"));
  EXPECT_EQ(busy.questions.size(), 2u);
  EXPECT_EQ(Read("club.pdn.bak"), old + other);
  PdnFile file;
  FileProblem p;
  ASSERT_TRUE(ReadPdnFile(Read("club.pdn"), "club.pdn", file, p)) << p.text;
  std::vector<std::string> players;
  for (const auto& game : file.games) players.insert(players.end(), {game.tags.White, game.tags.Black});
  EXPECT_EQ(players, (std::vector<std::string>{"Ли Ю.", "Ким В.", "Пётр", "Иванов С.", "Jürgen Müller", "Ли Ю."}));

  Write("club.pdn", old);
  std::filesystem::remove(Path("club.pdn.bak"));
  std::string now = old;
  busy.questions.clear();
  busy.meanwhile = [&] { Write("club.pdn", now += other); };
  EXPECT_FALSE(SaveGame(g, Path("club.pdn"), "club.pdn"));
  EXPECT_GE(busy.questions.size(), 2u);
  EXPECT_EQ(Read("club.pdn"), now);
  EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));
  ASSERT_EQ(busy.messages.size(), 1u);
  EXPECT_NE(busy.messages[0].text.find("club.pdn was changed by another program each time you were asked about it"),
            std::string::npos)
      << busy.messages[0].text;
}

// A save that cannot add its game adds nothing, and says so truly: one that
// finds the file held by a program that is stopped (which will never finish
// on its own) for all its wait, and one of a new collection past the
// file-size limit, which leaves no file behind.
TEST_F(SharedCollectionTest, ASaveThatCannotAddItsGameSaysSo) {
  const std::string old = "[White \"Smith\"]\r\n\r\n1. 11-15 *\r\n";
  Write("club.pdn", old);
  const pid_t holder = testing::StartLockHolder(Path("club.pdn"));
  ASSERT_GT(holder, 0);
  ::kill(holder, SIGSTOP);
  EXPECT_FALSE(SaveGame(g, Path("club.pdn"), "club.pdn"));
  ::kill(holder, SIGKILL);
  EXPECT_EQ(testing::ChildEnd(holder), "ended by signal 9");
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& said = host.messages[0].text;
  EXPECT_NE(said.find("club.pdn is held by another program that has got nowhere with it for 10 seconds"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("stopped"), std::string::npos) << said;
  EXPECT_NE(said.find("so the game is not added"), std::string::npos) << said;
  EXPECT_EQ(said.find("finished"), std::string::npos) << said;
  EXPECT_EQ(Read("club.pdn"), old);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool added = SaveGame(g, Path("new.pdn"), "new.pdn");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(added);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].text.find("new.pdn cannot be written"), std::string::npos) << host.messages[1].text;
  EXPECT_FALSE(std::filesystem::exists(Path("new.pdn")));
}

// A folder its user may write into but not list (mode 0300, a drop box):
// three programs of that user add 20 games each to one collection in it at
// the same time. Every save that reports success has its game in the file,
// once; with the lock that such a folder allows, none fails.
TEST_F(SharedCollectionTest, AFolderItsUserMayNotListKeepsEveryGame) {
  const std::string old = "[Event \"Drop box\"]\r\n[White \"Old White\"]\r\n\r\n1. 11-15 *\r\n";
  WriteForOtherUser("box/c.pdn", old);
  ASSERT_EQ(::chmod(Path("box").c_str(), 0300), 0);
  const std::string name = "box/c.pdn";
  const std::string reach = testing::ChildEnd(testing::ForkAsOtherUser([&] {
    const bool writable = ::access(Path(name).c_str(), W_OK) == 0, listable = ::access(Path("box").c_str(), R_OK) == 0;
    return writable && !listable ? 0 : 1;
  }));
  if (reach != "0") GTEST_SKIP() << "the test folder is out of the other user's reach (" << reach << ")";

  constexpr int kWriters = 3, kGames = 20;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t writers[kWriters];
  int results[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    writers[w] = testing::ForkAsOtherUser([&] {
      ::close(gate[1]);
      ::close(result[0]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      // One byte for each save: '+' it reported success, '-' failure.
      for (int k = 0; k < kGames; ++k) {
        g.Header.GameWhite = "Writer " + std::to_string(w) + "." + std::to_string(k);
        const char saved = SaveGame(g, Path(name), "c.pdn") ? '+' : '-';
        if (::write(result[1], &saved, 1) != 1) return 2;
      }
      for (const auto& m : host.messages) std::fprintf(stderr, "writer %d: %s\n", w, m.text.c_str());
      return 0;
    });
    ASSERT_GT(writers[w], 0);
    ::close(result[1]);
    results[w] = result[0];
  }
  ::close(gate[0]);
  ::close(gate[1]);  // all start now
  std::string saved[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    saved[w] = SavesOf(results[w]);
    EXPECT_EQ(testing::ChildEnd(writers[w]), "0") << "writer " << w;
  }
  ::chmod(Path("box").c_str(), 0700);
  const std::string now = Read(name);
  ASSERT_EQ(now.substr(0, old.size()), old);
  for (int w = 0; w < kWriters; ++w) {
    ASSERT_EQ(saved[w].size(), size_t{kGames}) << "writer " << w;
    for (int k = 0; k < kGames; ++k) {
      const std::string tag = "[White \"Writer " + std::to_string(w) + "." + std::to_string(k) + "\"]";
      const size_t at = now.find(tag, old.size());
      EXPECT_EQ(saved[w][k], '+') << tag << " was refused";
      if (saved[w][k] == '+') {
        EXPECT_NE(at, std::string::npos) << tag << " reported saved, and lost";
      }
      if (at != std::string::npos) {
        EXPECT_EQ(now.find(tag, at + 1), std::string::npos) << tag << " twice";
      }
    }
  }
}

// A save into a folder that is not there says so, and not that the file
// cannot be locked: a name whose folder is missing, and one whose folder is
// a file.
TEST_F(SharedCollectionTest, ASaveIntoAFolderThatIsNotThereSaysSo) {
  Write("plain", "a file, not a folder");
  const struct {
    const char* name;
    std::string told;
  } cases[] = {
      {"nowhere/club.pdn", "The folder \"" + Path("nowhere") + "\" does not exist."},
      {"plain/club.pdn", "\"" + Path("plain") + "\" is not a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    EXPECT_FALSE(SaveGame(g, Path(c.name), "club.pdn"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "club.pdn cannot be written.\r\n" + c.told);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
  EXPECT_EQ(Read("plain"), "a file, not a folder");
}

// A host that records what the window is told while a save waits for
// another program, and ends the session (as a logout or a signal does)
// after a number of moments of the wait, when given one.
class WaitingHost : public testing::RecordingHost {
 public:
  explicit WaitingHost(GameState& g) : g_(g) {}
  void waitingForOther(int panel, std::string_view text) override {
    if (text.empty()) {
      ++ends;
      return;
    }
    ++moments;
    panels.insert(panel);
    texts.insert(std::string(text));
    if (g_.Flow.Busy != 1) ++notBusy;
    if (closeAfter > 0 && moments >= closeAfter) g_.P.StopRequest = 1;
  }
  int moments = 0, ends = 0, notBusy = 0;
  int closeAfter = 0;
  std::set<int> panels;
  std::set<std::string> texts;

 private:
  GameState& g_;
};

// Another program's save that takes longer than a save's patience, since it
// works all along (a slow disk, a busy machine): the save waits for it and
// adds its game after it. Meanwhile the window repaints and says what it
// waits for, the commands wait, and the end of the session ends the wait with
// nothing added.
TEST_F(SharedCollectionTest, ASaveWaitsForASlowSaveAndSaysSo) {
  const std::string old = "[White \"Smith\"]\r\n\r\n1. 11-15 *\r\n";
  const std::string slow = "\r\n[White \"Slow\"]\r\n\r\n1. 9-13 *\r\n";
  const std::string path = Path("club.pdn");
  g.Header.GameWhite = "Jones";
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "the session ended during the wait" : "the wait to its end");
    Write("club.pdn", old);
    // Longer than the ten seconds a save bears a holder that gets nowhere.
    const pid_t holder = testing::StartLockHolder(path, 30, [&] { testing::SlowSave(path, 12, slow); });
    ASSERT_GT(holder, 0);
    WaitingHost waiting(g);
    waiting.closeAfter = closed ? 20 : 0;
    g.host = &waiting;
    const bool added = SaveGame(g, path, "club.pdn");
    g.host = &host;
    EXPECT_EQ(added, !closed);
    EXPECT_GE(waiting.moments, 20);
    EXPECT_EQ(waiting.ends, 1);
    EXPECT_EQ(waiting.notBusy, 0);
    EXPECT_EQ(g.Flow.Busy, 0);
    // The seconds waited, counted from 0 on.
    ASSERT_FALSE(waiting.texts.empty());
    for (const std::string& text : waiting.texts)
      EXPECT_TRUE(text.starts_with("Waiting for another program to finish writing club.pdn... ") && text.ends_with(" s"))
          << text;
    EXPECT_EQ(*waiting.texts.begin(), "Waiting for another program to finish writing club.pdn... 0 s");
    EXPECT_GE(waiting.texts.size(), closed ? 1u : 10u);
    EXPECT_EQ(waiting.panels, std::set<int>{g.Skin.StatusPanel});
    if (closed) {
      ASSERT_EQ(waiting.messages.size(), 1u);
      EXPECT_NE(waiting.messages[0].text.find("club.pdn is being written by another program. The save was stopped"),
                std::string::npos)
          << waiting.messages[0].text;
      EXPECT_EQ(Read("club.pdn"), old);
      ::kill(holder, SIGKILL);
      EXPECT_EQ(testing::ChildEnd(holder), "ended by signal 9");
    } else {
      EXPECT_TRUE(waiting.messages.empty()) << waiting.messages[0].text;
      const std::string now = Read("club.pdn");
      ASSERT_EQ(now.substr(0, old.size() + slow.size()), old + slow);
      EXPECT_NE(now.find("[White \"Jones\"]", old.size() + slow.size()), std::string::npos) << now;
      EXPECT_EQ(testing::ChildEnd(holder), "0");
    }
  }
}

// A program that may start no further thread (its user's limit of processes
// reached) still adds its game to a collection: the lock goes without the
// thread that shows its holder's work, and the save goes on. The limit is
// the system's own, in a program of a user it applies to.
TEST_F(SharedCollectionTest, ASaveGoesOnWhereNoThreadCanBeHad) {
  const std::string old = "[White \"Smith\"]\r\n\r\n1. 11-15 *\r\n";
  WriteForOtherUser("box/club.pdn", old);
  g.Header.GameWhite = "Jones";
  // What escapes the save ends the child as it would end the program.
  const std::string end = testing::ChildEnd(testing::ForkAsOtherUser([&]() noexcept {
    if (::access(Path("box").c_str(), W_OK) != 0) return 4;  // out of the user's reach
    const rlimit none{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) return 5;
    try {
      std::thread([] {}).join();
      return 6;  // the limit does not hold here
    } catch (const std::system_error&) {
    }
    const bool added = SaveGame(g, Path("box/club.pdn"), "club.pdn");
    for (const auto& m : host.messages) std::fprintf(stderr, "%s\n", m.text.c_str());
    return added && host.messages.empty() ? 0 : 1;
  }), 120);
  if (end == "4") GTEST_SKIP() << "the test folder is out of the other user's reach";
  ASSERT_NE(end, "6") << "the process limit does not keep this user from a thread";
  EXPECT_EQ(end, "0");
  const std::string now = Read("box/club.pdn");
  EXPECT_TRUE(now.starts_with(old)) << now;
  EXPECT_NE(now.find("[White \"Jones\"]", old.size()), std::string::npos) << now;
}

// The lock is one collection's: while another program holds one collection
// of a folder, a game is added at once to another collection there, a new
// one too, and the held one is refused after the wait.
TEST_F(SharedCollectionTest, ALockHoldsOneCollectionNotItsFolder) {
  const std::string old = "[White \"Smith\"]\r\n\r\n1. 11-15 *\r\n";
  Write("club.pdn", old);
  Write("home.pdn", old);
  FileLock other(Path("club.pdn"));
  ASSERT_TRUE(other.held());
  g.Header.GameWhite = "Jones";
  EXPECT_TRUE(SaveGame(g, Path("home.pdn"), "home.pdn"));
  EXPECT_TRUE(SaveGame(g, Path("new.pdn"), "new.pdn"));
  EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_NE(Read("home.pdn").find("[White \"Jones\"]", old.size()), std::string::npos);
  EXPECT_NE(Read("new.pdn").find("[White \"Jones\"]"), std::string::npos);
  EXPECT_EQ(Read("club.pdn"), old);
}

// A host that, whenever it shows a message, tries to lock the collection
// the message is about and another one of its folder, as another program
// saving would.
class LockTryingHost : public testing::RecordingHost {
 public:
  void message(Icon icon, std::string_view title, std::string_view text) override {
    for (const std::string& path : paths) {
      const FileLock lock(path, 0);
      if (!lock.held()) lockedDuringBox.push_back(path + (lock.busy() ? " (busy)" : " (" + lock.failure() + ")"));
    }
    RecordingHost::message(icon, title, text);
  }
  std::vector<std::string> paths;
  std::vector<std::string> lockedDuringBox;
};

// A save that is refused shows its message with every collection free: one
// too large to read, one a file-size limit keeps from being written, and one
// whose copy for its conversion the limit keeps from being written.
TEST_F(SharedCollectionTest, NoMessageIsShownWithACollectionLocked) {
  LockTryingHost boxes;
  g.host = &boxes;
  boxes.answer = true;
  boxes.paths = {Path("club.pdn"), Path("home.pdn")};
  const std::string small = "[White \"Smith\"]\r\n\r\n1. 11-15 *\r\n";
  const std::string legacy = Utf8ToCodePage("[White \"Ли Ю.\"]\r\n\r\n1. 11-15 *\r\n", CodePage::Windows1251);
  const struct {
    const char* name;
    std::string file;
    size_t limit;  // the file-size limit during the save; 0: none
    const char* message;
  } cases[] = {
      {"too large to read", std::string(kMaxGameFileBytes + 1, ' '), 0, "club.pdn is too large"},
      {"past the file-size limit", small, small.size() + 8, "club.pdn cannot be written"},
      {"no copy for its conversion", legacy, legacy.size() - 1, "its copy cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("club.pdn", c.file);
    g.Header.GameWhite = "Jürgen Müller";
    boxes.messages.clear();
    boxes.lockedDuringBox.clear();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.limit > 0) {
      rlimit limit = saved;
      limit.rlim_cur = c.limit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const bool added = SaveGame(g, Path("club.pdn"), "club.pdn");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(added);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].text.find(c.message), std::string::npos) << boxes.messages[0].text;
    EXPECT_TRUE(boxes.lockedDuringBox.empty()) << boxes.lockedDuringBox[0];
    EXPECT_TRUE(ReadWholeFile(Path("club.pdn"), c.file.size()) == c.file);
    EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));
  }
}

}  // namespace
}  // namespace m8
