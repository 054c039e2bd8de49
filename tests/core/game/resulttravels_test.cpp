// A game's file says whose win its result code records, and every reader
// names that winner: with or without the variant's file on the machine that
// opens it, after any game opened before, in a variant that draws its
// colours, and in files of other programs that name the colour in their
// GameType tag or not. The end boxes and the status bar name the winner the
// way the players are named.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/gamesave.h"
#include "core/files/resultcode.h"
#include "core/game/analyzecommand.h"
#include "core/game/computermove.h"
#include "core/game/gameloader.h"
#include "core/game/gameover.h"
#include "core/game/firstcolours_fixture.h"
#include "core/game/gameresult.h"
#include "core/game/gamesetup.h"
#include "core/game/moveexec.h"
#include "core/game/newgame.h"
#include "core/game/playmode.h"
#include "core/game/variantname.h"
#include "core/rules/movegen.h"
#include "core/files_fixture.h"

namespace m8 {
namespace {

constexpr int kWhite = 1, kBlack = -1;

const char* ColourName(int side) { return side == kWhite ? "White" : "Black"; }

// A host whose clock, read to seed the colours a variant draws, is set, and
// that keeps the status bar's last text.
class SeededHost : public testing::RecordingHost {
 public:
  double secondsSinceMidnight() override { return seconds; }
  void status(int, std::string_view text) override { statusText = std::string(text); }
  double seconds = 1000.0;
  std::string statusText;
};

// A program folder whose variants are copies of the shipped ones, so that a
// test can take one away as a friend's machine lacks it.
class ResultTravelsTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::copy(std::string(M8_DATA_DIR) + "/variants", folder / "variants",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder / "variants" / "uservariants");
  }

  std::unique_ptr<GameState> Fresh() {
    auto s = std::make_unique<GameState>();
    Restart(*s);
    s->host = &seeded;
    InitGame(*s);
    return s;
  }

  // A new game of a variant of the user's, its rules in force as the variant
  // gives them (its colours drawn where it draws them).
  std::unique_ptr<GameState> NewUserGame(const std::string& variant) {
    auto s = Fresh();
    s->Opt.UseClassic = 0;
    s->Rules.Variant = variant;
    s->Flow.PositionPreset = 0;
    InitGame(*s);
    s->Rules = s->VariantRules;
    InitGame(*s);
    s->Opt.PlayMode = 0;
    s->Flow.PlayerName1 = s->Opt.UserName;  // the user plays the side that begins
    s->Flow.PlayerName2 = "Computer";
    return s;
  }

  std::string VariantFile(const std::string& variant, bool user = false) const {
    return (folder / "variants" / (user ? "uservariants" : "") / (variant + ".ini")).string();
  }

  // Moves a variant's file away (the machine lacks it) or back.
  void TakeAway(const std::string& variant, bool away, bool user = false) {
    const std::string path = VariantFile(variant, user);
    std::filesystem::rename(away ? path : path + ".away", away ? path + ".away" : path);
  }

  // A user variant: a shipped variant's file under another name, with some
  // of its lines changed ("Key=value").
  void UserVariant(const std::string& name, const std::string& from, const std::vector<std::string>& changes) {
    std::string ini = ReadWholeFile(VariantFile(from)).value_or("");
    for (const std::string& change : changes) {
      const std::string key = change.substr(0, change.find('=') + 1);
      const size_t at = ini.find("\n" + key);
      ASSERT_NE(at, std::string::npos) << key;
      ini.replace(at + 1, ini.find('\n', at + 1) - at - 1, change + (ini[ini.find('\n', at + 1) - 1] == '\r' ? "\r" : ""));
    }
    Write("variants/uservariants/" + name + ".ini", ini);
  }

  // A PDN text opened in `s` (the game in hand before stays there on failure).
  bool OpenPdnIn(GameState& s, const std::string& text, const std::string& openAs) {
    Write("in.pdn", text);
    PdnFile file;
    FileProblem problem;
    EXPECT_TRUE(ReadPdnFile(Read("in.pdn"), "in.pdn", file, problem)) << problem.text;
    int line = 0;
    const bool ok = !file.games.empty() && LoadPdnGame(s, file, 1, openAs, "in.pdn", &line);
    if (!ok) ADD_FAILURE() << "not opened: " << LastMessage();
    return ok;
  }

  std::unique_ptr<GameState> OpenPdn(const std::string& text, const std::string& openAs = "") {
    auto s = Fresh();
    seeded.messages.clear();
    return OpenPdnIn(*s, text, openAs) ? std::move(s) : nullptr;
  }

  // A saved file opened in `s`, after whatever game it holds.
  bool Reopen(GameState& s, const std::string& name) {
    seeded.messages.clear();
    const bool ok = LoadGame(s, kLoadOpen, Path(name), name);
    if (!ok) ADD_FAILURE() << name << " not opened again: " << LastMessage();
    return ok;
  }

  bool Save(GameState& s, const std::string& name) {
    std::filesystem::remove(Path(name));
    return SaveGame(s, Path(name), name);
  }

  std::string LastMessage() const { return seeded.messages.empty() ? "" : seeded.messages.back().text; }

  // How many messages say that a variant file is missing.
  int MissingNotes() const {
    int n = 0;
    for (const auto& m : seeded.messages) n += m.text.find("is missing") != std::string::npos ? 1 : 0;
    return n;
  }

  // The box that told the end of the game last, "" for none.
  std::string LastEndBox() const {
    for (auto m = seeded.messages.rbegin(); m != seeded.messages.rend(); ++m)
      if (m->text.find(" wins!") != std::string::npos || m->text.rfind("It's a draw!", 0) == 0) return m->text;
    return "";
  }

  static std::optional<int> Recorded(const GameState& s) { return ResultOutcome(s, s.Flow.GameResult); }

  // The first legal move of the side to move, as a player enters it; outside
  // player-against-player play the computer replies.
  static bool PlayFirstLegalMove(GameState& s) {
    MoveFollowUps follow;
    ResetPly(s);
    if (!GenerateLegalMoves(s)) return false;
    return EnterMoveIndex(s, s.P.PlyStart[0], MoveSource::Typed, follow);
  }

  // The board set up by hand after a game was opened: its pieces where they
  // stand in `board`, `side` to move.
  static void SetUpPosition(GameState& s, const Board& board, int side) {
    s.board = board;
    s.P.SideToMove = side;
    s.Flow.PositionPreset = 1;
    SetupPositionState(s);
  }

  // The label beside a colour's side of the board: PlayerName1 stands beside
  // the colour that moves first.
  static std::string LabelBeside(const GameState& s, int side) {
    return side == (s.Rules.BlackStarts == 1 ? kBlack : kWhite) ? s.Flow.PlayerName1 : s.Flow.PlayerName2;
  }

  SeededHost seeded;
};

// A game as every reader must see it again: who made its first move, its
// moves as the move list shows them, the winner its result records, and the
// variant it is played under.
struct GameSeen {
  int firstMover = 0;
  std::vector<std::string> moves;
  std::optional<int> winner;
  std::string variant;
  bool operator==(const GameSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameSeen& g) {
  out << "first " << g.firstMover << ", winner " << (g.winner ? std::to_string(*g.winner) : "none") << ", "
      << g.variant << ":";
  for (const std::string& m : g.moves) out << " [" << m << "]";
  return out;
}

const std::map<std::string, int>& kFirstColour = testing::kShippedFirstColour;

// The colour a saved PDN file names for its result's first number: the
// GameType's colour field (its second), else the tag of its own; 0 for none.
int WrittenColour(const std::string& text) {
  for (const std::string tag : {"[GameType \"", "[FirstNumberColour \""}) {
    const size_t at = text.find(tag);
    if (at == std::string::npos) continue;
    const size_t from = at + tag.size();
    std::string value = text.substr(from, text.find('"', from) - from);
    if (tag[1] == 'G') value = value.find(',') == std::string::npos ? "" : value.substr(value.find(',') + 1, 1);
    return value == "W" ? kWhite : value == "B" ? kBlack : 0;
  }
  return 0;
}

// Every shipped variant, either side to move with no piece left, decided by
// the analysis; saved in both formats where the variant's file is present and
// read back with and without that file, after a game of another first colour
// was opened; then saved again where the file is missing and read back so.
// The winner is the one the board shows: the side without pieces has lost
// (won, in the give-away games).
TEST_F(ResultTravelsTest, EveryVariantsWinnerReadsTheSameWithAndWithoutItsFileInBothFormats) {
  for (const auto& [variant, first] : kFirstColour) {
    for (const int side : {kWhite, kBlack}) {
      SCOPED_TRACE(variant + ", " + ColourName(side) + " to move without pieces");
      const std::string fen = side == kWhite ? "W:W:BK4" : "B:WK29:B";
      const auto s = OpenPdn("[Event \"Club\"]\r\n[SetUp \"1\"]\r\n[FEN \"" + fen + "\"]\r\n\r\n*\r\n", variant);
      if (!s) continue;
      s->Opt.PlayMode = 1;
      AnalyzePosition(*s);
      const std::optional<int> won = Recorded(*s);
      ASSERT_TRUE(won && *won != 0) << s->Flow.GameResult << " / " << LastEndBox();
      if (variant != "Anti Checkers Standoff") {
        EXPECT_EQ(*won, s->Rules.AntiMode == 1 ? side : -side);
      }
      for (const char* name : {"out.pdn", "out.tvn"}) ASSERT_TRUE(Save(*s, name)) << name;
      EXPECT_EQ(WrittenColour(Read("out.pdn")), first) << Read("out.pdn");
      EXPECT_NE(Read("out.tvn").find(std::string("\r\nFirstNumberColour=") + (first == kWhite ? "W" : "B") + "\r\n"),
                std::string::npos);
      for (const bool missing : {false, true}) {
        if (missing) TakeAway(variant, true);
        for (const char* name : {"out.pdn", "out.tvn"}) {
          SCOPED_TRACE(std::string(name) + (missing ? ", its variant file missing" : ", its variant file present"));
          // The game opened before has the other first colour and a set-up
          // with its second colour to move.
          const auto again = OpenPdn(first == kWhite ? "[FEN \"W:W18:B15\"]\r\n\r\n*\r\n"
                                                     : "[GameType \"25\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n*\r\n");
          if (!again || !Reopen(*again, name)) continue;
          EXPECT_EQ(Recorded(*again), won) << again->Flow.GameResult;
          EXPECT_EQ(again->P.SideToMove, side);
          // American Checkers is built in: no file of it is missed.
          EXPECT_EQ(MissingNotes(), missing && variant != "American Checkers" ? 1 : 0) << LastMessage();
          if (!missing) continue;
          // Saved again where the file is missing, and read so.
          ASSERT_TRUE(Save(*again, std::string("again.") + (name + 4)));
          const auto third = Fresh();
          if (!Reopen(*third, std::string("again.") + (name + 4))) continue;
          EXPECT_EQ(Recorded(*third), won) << Read(std::string("again.") + (name + 4));
        }
        if (missing) TakeAway(variant, false);
      }
    }
  }
}

// A user variant, a copy of Russian Checkers: White moves first. Black wins
// from the start (White resigns) and from a set-up in which Black takes
// White's last man. Saved in both formats, it is read as Black's win on a
// machine without the variant's file, whatever game was opened before.
TEST_F(ResultTravelsTest, AUserVariantSharedWithoutItsFileKeepsItsWinner) {
  UserVariant("MyRu", "Russian Checkers", {});
  auto fromStart = NewUserGame("MyRu");
  ASSERT_EQ(fromStart->Variant.LoadedVariantName, "MyRu");
  ASSERT_EQ(fromStart->P.SideToMove, kWhite);
  ResignGame(*fromStart);
  ASSERT_EQ(Recorded(*fromStart), std::optional<int>(kBlack)) << fromStart->Flow.GameResult;

  auto setUp = Fresh();
  setUp->Opt.UseClassic = 0;
  ASSERT_TRUE(OpenPdnIn(*setUp, "[Event \"x\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n1... 15x22 *\r\n", "MyRu"));
  ASSERT_EQ(setUp->Variant.LoadedVariantName, "MyRu");
  EXPECT_EQ(LastEndBox().rfind("Black wins!", 0), 0u) << LastEndBox();

  for (GameState* s : {fromStart.get(), setUp.get()}) {
    for (const char* name : {"MyRu.pdn", "MyRu.tvn"}) ASSERT_TRUE(Save(*s, name));
    TakeAway("MyRu", true, true);
    for (const char* name : {"MyRu.pdn", "MyRu.tvn"}) {
      SCOPED_TRACE(std::string(name) + (s == setUp.get() ? ", the set-up" : ", from the start"));
      // Opened first on a fresh program, then after an American set-up with
      // White to move.
      auto other = Fresh();
      if (!Reopen(*other, name)) continue;
      EXPECT_EQ(Recorded(*other), std::optional<int>(kBlack)) << Read(name);
      EXPECT_EQ(LastEndBox().find("White wins!"), std::string::npos) << LastEndBox();
      EXPECT_EQ(MissingNotes(), 1);
      if (!OpenPdnIn(*other, "[FEN \"W:W18:B14\"]\r\n\r\n*\r\n", "") || !Reopen(*other, name)) continue;
      EXPECT_EQ(Recorded(*other), std::optional<int>(kBlack)) << Read(name);
      EXPECT_EQ(LastEndBox().find("White wins!"), std::string::npos) << LastEndBox();
    }
    TakeAway("MyRu", false, true);
  }
}

// A copy of American Checkers with White first whose colours are drawn: each
// colour drawn to begin, the other one wins (the user resigns at the start).
// The result is saved by the colour drawn and read back as that win, with the
// variant's file present or missing.
TEST_F(ResultTravelsTest, AVariantThatDrawsItsColoursReadsBackTheWinnerOfEitherDraw) {
  UserVariant("MyRandom", "American Checkers", {"BlackStarts=0", "RndColor=1"});
  for (const int drawn : {kWhite, kBlack}) {
    SCOPED_TRACE(std::string(ColourName(drawn)) + " drawn to begin");
    std::unique_ptr<GameState> s;
    for (int second = 0; second < 200 && (!s || s->P.SideToMove != drawn); ++second) {
      seeded.seconds = 1000.0 + second;
      s = NewUserGame("MyRandom");
    }
    ASSERT_EQ(s->Variant.LoadedVariantName, "MyRandom");
    ASSERT_EQ(s->P.SideToMove, drawn);
    ResignGame(*s);
    ASSERT_EQ(Recorded(*s), std::optional<int>(-drawn)) << s->Flow.GameResult;
    for (const char* name : {"rnd.pdn", "rnd.tvn"}) ASSERT_TRUE(Save(*s, name));
    for (const bool missing : {false, true}) {
      if (missing) TakeAway("MyRandom", true, true);
      for (const char* name : {"rnd.pdn", "rnd.tvn"}) {
        SCOPED_TRACE(std::string(name) + (missing ? ", its variant file missing" : ""));
        auto again = Fresh();
        if (!Reopen(*again, name)) continue;
        EXPECT_EQ(Recorded(*again), std::optional<int>(-drawn)) << Read(name);
        EXPECT_EQ(again->P.SideToMove, drawn);
      }
      if (missing) TakeAway("MyRandom", false, true);
    }
  }
}

// Files of other programs, with and without the colour field of the GameType
// tag, and results in words that name the loser: the winner each names.
TEST_F(ResultTravelsTest, OtherProgramsFilesAreReadByTheirGameTypesColour) {
  struct Case {
    const char* what;
    std::string text;
    int winner;
    int firstToMove;  // the side that made the first move of the file
  };
  const std::vector<Case> cases = {
      {"Russian, no colour field: the table's White", "[GameType \"25\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n1... 15x22 0-1\r\n",
       kBlack, kBlack},
      {"Russian, its colour field", "[GameType \"25,W,8,8,A0,0\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n1... 15x22 0-1\r\n",
       kBlack, kBlack},
      {"American, no GameType: Black", "[FEN \"W:W22:B18\"]\r\n\r\n1. 22x15 0-1\r\n", kWhite, kWhite},
      {"American, its colour field", "[GameType \"21,B,8,8,N1,0\"]\r\n[FEN \"W:W22:B18\"]\r\n\r\n1. 22x15 0-1\r\n",
       kWhite, kWhite},
      {"unified pool: White first", "[GameType \"23,W,8,8,A0,0\"]\r\n\r\n1. 22-18 1-0\r\n", kWhite, kWhite},
      {"unified pool, short colour field", "[GameType \"23,W\"]\r\n\r\n1. 22-18 1-0\r\n", kWhite, kWhite},
      {"Thai as PDN 3.0 lists it: Black first", "[GameType \"31,B,8,8,N2,0\"]\r\n\r\n1. 6-10 1-0\r\n", kBlack,
       kBlack},
      {"Thai, no colour field: White first", "[GameType \"31\"]\r\n\r\n1. 27-23 1-0\r\n", kWhite, kWhite},
      {"Black resigns (American)", "[Result \"Black resigns\"]\r\n[FEN \"W:W22:B18,1\"]\r\n\r\n1. 22x15 *\r\n",
       kWhite, kWhite},
      {"White loses on time (American)", "[Result \"White loses on time\"]\r\n[FEN \"W:W22:B18,1\"]\r\n\r\n*\r\n",
       kBlack, kWhite},
      {"Black resigns (Russian)", "[GameType \"25\"]\r\n[Result \"Black resigns\"]\r\n\r\n1. 22-18 *\r\n", kWhite,
       kWhite},
      {"White loses on time (Russian)",
       "[GameType \"25\"]\r\n[Result \"White loses on time\"]\r\n\r\n1. 22-18 11-15 *\r\n", kBlack, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto s = OpenPdn("[Event \"x\"]\r\n" + c.text);
    if (!s) continue;
    EXPECT_EQ(Recorded(*s), std::optional<int>(c.winner)) << s->Flow.GameResult;
    EXPECT_EQ(s->Game.GameLength > 0 && (s->Game.GameLength % 2 == 1) ? -s->P.SideToMove : s->P.SideToMove,
              c.firstToMove);
    // Saved and read again: the same winner.
    for (const char* name : {"other.pdn", "other.tvn"}) {
      ASSERT_TRUE(Save(*s, name));
      auto again = Fresh();
      if (!Reopen(*again, name)) continue;
      EXPECT_EQ(Recorded(*again), std::optional<int>(c.winner)) << Read(name);
    }
  }
}

// The end is named the way the players are named: Analyze on a decided
// position between Alice and Bob names Alice; the computer playing both
// sides names the colour; after opening a file left open ("*") whose last
// move ends the game, the status bar says what the box said.
TEST_F(ResultTravelsTest, TheEndNamesTheWinnerAsThePlayersAreNamed) {
  {
    const auto s = OpenPdn("[Black \"Alice\"]\r\n[White \"Bob\"]\r\n[FEN \"W:W32:B23,27,28\"]\r\n\r\n*\r\n");
    ASSERT_TRUE(s);
    s->Opt.PlayMode = 0;
    seeded.messages.clear();
    AnalyzePosition(*s);
    EXPECT_EQ(LastEndBox(), "Alice wins!");
  }
  {
    const auto s = OpenPdn("[FEN \"W:W22:B18\"]\r\n\r\n*\r\n");
    ASSERT_TRUE(s);
    s->Opt.PlayMode = 2;
    seeded.messages.clear();
    ComputerMoveNow(*s, false);
    EXPECT_EQ(LastEndBox().rfind("White wins!", 0), 0u) << LastEndBox();
  }
  {
    auto s = Fresh();
    seeded.messages.clear();
    ASSERT_TRUE(OpenPdnIn(*s, "[FEN \"W:W22:B18\"]\r\n\r\n1. 22x15 *\r\n", ""));
    EXPECT_EQ(LastEndBox().rfind("White wins!", 0), 0u) << LastEndBox();
    EXPECT_EQ(seeded.statusText.rfind("White wins!", 0), 0u) << seeded.statusText;
  }
}


GameSeen Seen(const GameState& s) {
  GameSeen seen;
  const int length = s.Game.GameLength;
  seen.firstMover = length % 2 == 1 ? -s.P.SideToMove : s.P.SideToMove;
  for (int p = 0; p < length; ++p) seen.moves.push_back(s.Driver.MoveListLines[p]);
  seen.winner = ResultOutcome(s, s.Flow.GameResult);
  seen.variant = s.Variant.LoadedVariantName;
  return seen;
}

// The end of a game names the player of the winning colour, whoever moved
// last: the Compute command and the computer's reply to a move, the analysis
// of a decided position and a resignation, with either colour winning.
// Between players named by the file the name of the winning colour's player
// (the labels and the saved tags keep each name beside its colour); between
// players named "White" and "Black" the colour; against the computer the
// computer, which stands beside the side it plays.
TEST_F(ResultTravelsTest, EveryEndNamesThePlayerOfTheWinningColour) {
  enum class End { Compute, Reply, Analyze, Resign };
  const std::vector<std::pair<End, const char*>> ends = {
      {End::Compute, "Compute"}, {End::Reply, "the computer's reply"}, {End::Analyze, "Analyze"}, {End::Resign, "Resign"}};
  // Positions in which the colour given wins: the side to move takes the last
  // man (Compute), the computer does in its reply to the only move (Reply),
  // the side to move has no move (Analyze), the side to move resigns.
  auto fen = [](End end, int winner) -> std::string {
    switch (end) {
      case End::Compute: return winner == kWhite ? "W:W22:B18" : "B:W15:B11";
      case End::Reply: return winner == kWhite ? "B:W19:B12" : "W:W21:B14";
      case End::Analyze: return winner == kWhite ? "B:W5,6,10:B1" : "W:W32:B23,27,28";
      case End::Resign: return winner == kWhite ? "B:W22:B9,10" : "W:W22,23:B9";
    }
    return "";
  };
  struct Players {
    const char* what;
    const char* tags;
    const char* white;  // the words of White's win
    const char* black;
    bool againstComputer;
  } const players[] = {
      {"Alice and Bob", "[Black \"Alice\"]\r\n[White \"Bob\"]\r\n", "Bob wins!", "Alice wins!", false},
      {"players named White and Black", "[White \"White\"]\r\n[Black \"Black\"]\r\n", "White wins!", "Black wins!",
       false},
      {"the user against the computer", "", "Computer wins!", "Computer wins!", true},
  };
  for (const Players& who : players) {
    for (const auto& [end, endName] : ends) {
      for (const int winner : {kWhite, kBlack}) {
        SCOPED_TRACE(std::string(who.what) + ", " + endName + ", " + ColourName(winner) + " wins");
        const auto s = OpenPdn(std::string("[Event \"x\"]\r\n") + who.tags + "[FEN \"" + fen(end, winner) +
                               "\"]\r\n\r\n*\r\n");
        ASSERT_TRUE(s);
        s->Opt.PlayMode = 0;
        s->Opt.DepthMode = 1;
        s->Opt.SearchDepth = 2;
        s->Opt.UseBook = 0;
        if (who.againstComputer) SetComputerPlayerMode(*s);
        const std::string whiteName = LabelBeside(*s, kWhite), blackName = LabelBeside(*s, kBlack);
        seeded.messages.clear();
        switch (end) {
          case End::Compute: ComputerMoveNow(*s); break;
          case End::Reply: ASSERT_TRUE(PlayFirstLegalMove(*s)); break;
          case End::Analyze: AnalyzePosition(*s); break;
          case End::Resign: ResignGame(*s); break;
        }
        const std::string words = winner == kWhite ? who.white : who.black;
        const std::string box = LastEndBox();
        EXPECT_NE(box.find(words), std::string::npos) << box;
        EXPECT_EQ(seeded.statusText.rfind(words, 0), 0u) << seeded.statusText;
        EXPECT_EQ(Recorded(*s), std::optional<int>(winner)) << s->Flow.GameResult;
        if (who.againstComputer) continue;
        // The names stay beside their colours, on the board and in the file.
        EXPECT_EQ(LabelBeside(*s, kWhite), whiteName);
        EXPECT_EQ(LabelBeside(*s, kBlack), blackName);
        ASSERT_TRUE(Save(*s, "named.pdn"));
        const std::string saved = Read("named.pdn");
        EXPECT_NE(saved.find("[White \"" + whiteName + "\"]"), std::string::npos) << saved;
        EXPECT_NE(saved.find("[Black \"" + blackName + "\"]"), std::string::npos) << saved;
      }
    }
  }
}

// A board where neither side has a piece holds no game: Analyze, Compute and
// the computer playing both sides say so, name no winner and end nothing.
TEST_F(ResultTravelsTest, ABoardWithoutPiecesNamesNoWinner) {
  const std::vector<std::pair<const char*, void (*)(GameState&)>> commands = {
      {"Analyze", [](GameState& s) { StartAnalysis(s); }},
      {"Compute", [](GameState& s) { ComputerMoveNow(s); }},
      {"Computer-Computer", [](GameState& s) { ComputerVsComputer(s); }},
  };
  for (const auto& [name, command] : commands) {
    for (const int side : {kWhite, kBlack}) {
      SCOPED_TRACE(std::string(name) + ", " + ColourName(side) + " to move");
      auto s = Fresh();
      Board empty = s->board;
      for (auto& cell : empty)
        if (cell != kOffBoard) cell = 0;
      SetUpPosition(*s, empty, side);
      seeded.messages.clear();
      command(*s);
      EXPECT_EQ(LastEndBox(), "");
      ASSERT_FALSE(seeded.messages.empty());
      EXPECT_EQ(seeded.messages.back().text.rfind("Neither side has a piece on the board", 0), 0u)
          << seeded.messages.back().text;
      EXPECT_EQ(s->Flow.GameOver, 0);
      EXPECT_EQ(Recorded(*s), std::nullopt) << s->Flow.GameResult;
      // Saved, it records no result.
      ASSERT_TRUE(Save(*s, "empty.pdn"));
      EXPECT_NE(Read("empty.pdn").find("[Result \"*\"]"), std::string::npos) << Read("empty.pdn");
    }
  }
}

// Every kind of file the reader takes, opened, saved in both formats and
// opened again, is the same game: its first mover, its moves, its winner and
// its variant. So is a set-up made after opening it, with either side to
// move. A file written with a GameType and no FEN names the colour that moves
// first in the GameType, as PDN 3.0 reads it, and its result read from the
// side of the GameType's colour, as PDN 3.0 reads results, names its winner.
TEST_F(ResultTravelsTest, EveryFileReadIsTheSameGameWhenSavedAndReadAgain) {
  const std::string usualStart = "W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12";
  const std::vector<std::pair<const char*, std::string>> files = {
      {"American GameType naming White, the usual start with Black to move",
       "[GameType \"21,W,8,8,N1,0\"]\r\n[SetUp \"1\"]\r\n[FEN \"B:" + usualStart + "\"]\r\n\r\n1. 11-15 22-18 1-0\r\n"},
      // As an earlier version saved the first of these: the colour field
      // gave the result's colour, and no FEN was written.
      {"American GameType naming White, Black's moves from the start",
       "[GameType \"21,W,8,8,N1,0\"]\r\n\r\n1. 11-15 22-18 1-0\r\n"},
      {"FirstNumberColour W, from the start", "[FirstNumberColour \"W\"]\r\n\r\n1. 11-15 22-18 1-0\r\n"},
      {"American GameType without colour, White to move", "[GameType \"21\"]\r\n[FEN \"W:W22:B18\"]\r\n\r\n1. 22x15 0-1\r\n"},
      {"American full GameType, Black to move", "[GameType \"21,B,8,8,N1,0\"]\r\n[FEN \"B:W22,31:B9\"]\r\n\r\n1. 9-13 *\r\n"},
      {"no tags, White to move", "[FEN \"W:W22:B18,1\"]\r\n\r\n1. 22x15 1-5 1-0\r\n"},
      {"Russian GameType without colour or FEN", "[GameType \"25\"]\r\n\r\n1. 22-18 11-15 0-1\r\n"},
      {"Russian GameType naming Black, no FEN", "[GameType \"25,B,8,8,A0,0\"]\r\n\r\n1. 11-15 22-18 0-1\r\n"},
      {"Russian, Black to move", "[GameType \"25,W,8,8,A0,0\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n1... 15x22 0-1\r\n"},
      {"Thai without colour", "[GameType \"31\"]\r\n\r\n1. 27-23 1-0\r\n"},
      {"Thai with Black first", "[GameType \"31,B,8,8,N2,0\"]\r\n\r\n1. 6-10 1-0\r\n"},
      {"pool, a short colour field", "[GameType \"23,W\"]\r\n\r\n1. 22-18 1-0\r\n"},
      // PDN 3.0's own forms of Thai and the unified pool game, whose colour
      // is not the one our variants start with, beside a FEN.
      {"Thai as PDN 3.0 lists it, White to move",
       "[GameType \"31,B,8,8,N2,0\"]\r\n[FEN \"W:W22,31:B3,18\"]\r\n\r\n1. 22x15 3-7 1-0\r\n"},
      {"unified pool as PDN 3.0 lists it, Black to move",
       "[GameType \"23,W,8,8,A0,0\"]\r\n[FEN \"B:W22,31:B3,18\"]\r\n\r\n1... 18x25 2. 31-27 1-0\r\n"},
  };
  // Opened, saved in both formats and opened again on a fresh program.
  auto travels = [&](GameState& s, const std::string& what) {
    const GameSeen before = Seen(s);
    for (const char* name : {"rt.pdn", "rt.tvn"}) {
      SCOPED_TRACE(what + ", " + name);
      ASSERT_TRUE(Save(s, name));
      auto again = Fresh();
      if (!Reopen(*again, name)) continue;
      EXPECT_EQ(Seen(*again), before) << Read(name);
      if (std::string(name) != "rt.pdn") continue;
      // PDN 3.0's reading of the start: the FEN's side to move, else the
      // GameType's colour field; and of the result: from the side of the
      // colour that field names.
      const std::string text = Read(name);
      const size_t fenAt = text.find("[FEN \"");
      const size_t typeAt = text.find("[GameType \"");
      if (typeAt != std::string::npos) {
        const size_t comma = text.find(',', typeAt);
        ASSERT_NE(comma, std::string::npos) << text;
        const int typeColour = text[comma + 1] == 'W' ? kWhite : kBlack;
        if (fenAt == std::string::npos) {
          EXPECT_EQ(typeColour, before.firstMover) << text;
        }
        const size_t resultAt = text.find("[Result \"") + 9;
        const std::string code = text.substr(resultAt, text.find('"', resultAt) - resultAt);
        const std::optional<int> winner = code == "1-0" || code == "2-0"     ? std::optional<int>(typeColour)
                                          : code == "0-1" || code == "0-2"   ? std::optional<int>(-typeColour)
                                          : code == "1/2-1/2" || code == "1-1" ? std::optional<int>(0)
                                                                               : std::nullopt;
        EXPECT_EQ(winner, before.winner) << text;
      }
      if (fenAt != std::string::npos) {
        EXPECT_EQ(text[fenAt + 6] == 'W' ? kWhite : kBlack, before.firstMover) << text;
      }
    }
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    const auto s = OpenPdn("[Event \"x\"]\r\n" + text);
    if (!s) continue;
    travels(*s, "as opened");
    // A set-up of the game's start made after opening it, either side to
    // move, one move played and the game resigned.
    const Board start = s->StartBoard;
    for (const int side : {kWhite, kBlack}) {
      const auto setUp = OpenPdn("[Event \"x\"]\r\n" + text);
      if (!setUp) continue;
      SetUpPosition(*setUp, start, side);
      setUp->Opt.PlayMode = 1;
      ASSERT_TRUE(PlayFirstLegalMove(*setUp));
      ResignGame(*setUp);
      travels(*setUp, std::string("set up, ") + ColourName(side) + " to move");
    }
  }
}

// A variant's file is found in either variant folder, whichever the last
// variant chosen named: shipped variants' games (ours and another program's
// GameType) with a user variant in force, a user variant's game with the
// shipped folder in force. Nothing is called missing, and the game plays
// under its own variant.
TEST_F(ResultTravelsTest, AGamesVariantIsFoundInEitherFolder) {
  UserVariant("MyRu", "Russian Checkers", {});
  struct Case {
    const char* what;
    std::string text;
    const char* variant;
  };
  const std::vector<Case> cases = {
      {"another program's Russian game", "[GameType \"25\"]\r\n\r\n1. 22-18 11-15 *\r\n", "Russian Checkers"},
      {"another program's Thai game", "[GameType \"31,W,8,8,N2,0\"]\r\n\r\n1. 27-23 *\r\n", "Thai Checkers"},
  };
  auto check = [&](GameState& s, const char* variant) {
    EXPECT_EQ(MissingNotes(), 0) << LastMessage();
    EXPECT_EQ(s.Rules.Variant, variant);
    EXPECT_EQ(VariantNameText(s), variant);
  };
  for (const int32_t useClassic : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", UseClassic=" + std::to_string(useClassic));
      auto s = Fresh();
      s->Opt.UseClassic = useClassic;
      seeded.messages.clear();
      if (!OpenPdnIn(*s, "[Event \"x\"]\r\n" + c.text, "")) continue;
      check(*s, c.variant);
    }
    // Our own files of a shipped and of a user variant, both formats.
    for (const char* variant : {"Russian Checkers", "MyRu"}) {
      auto game = Fresh();
      game->Opt.UseClassic = std::string(variant) == "MyRu" ? 0 : 1;
      game->Rules.Variant = variant;
      game->Flow.PositionPreset = 0;
      InitGame(*game);
      game->Rules = game->VariantRules;
      InitGame(*game);
      game->Opt.PlayMode = 1;
      ASSERT_TRUE(PlayFirstLegalMove(*game));
      for (const char* name : {"own.pdn", "own.tvn"}) {
        ASSERT_TRUE(Save(*game, name));
        SCOPED_TRACE(std::string(variant) + ", " + name + ", UseClassic=" + std::to_string(useClassic));
        auto s = Fresh();
        s->Opt.UseClassic = useClassic;
        if (std::string(name) == "own.pdn") {
          if (!Reopen(*s, name)) continue;
        } else {
          // The own format names the folder it was saved from; a file moved
          // between machines may name the other one.
          std::string tvn = Read(name);
          const std::string key = "\r\nUseClassic=" + std::to_string(game->Opt.UseClassic) + "\r\n";
          ASSERT_NE(tvn.find(key), std::string::npos);
          tvn.replace(tvn.find(key), key.size(), "\r\nUseClassic=" + std::to_string(useClassic) + "\r\n");
          Write(name, tvn);
          if (!Reopen(*s, name)) continue;
        }
        check(*s, variant);
        EXPECT_EQ(s->Game.GameLength, 1);
      }
    }
  }
}

// A new game no longer counts results by the colour the file opened before
// recorded: after a file that recorded White's number first in American
// Checkers, a new game records Black's first again, and its file says so.
TEST_F(ResultTravelsTest, ANewGameCountsResultsAsItsVariantDoes) {
  const auto s = OpenPdn("[Event \"x\"]\r\n[FirstNumberColour \"W\"]\r\n\r\n1. 11-15 22-18 1-0\r\n");
  ASSERT_TRUE(s);
  ASSERT_EQ(FirstNumberColour(*s), kWhite);
  seeded.answer = true;  // "Quit current game?"
  ASSERT_TRUE(NewGame(*s, 0, NewGameHooks{}));
  EXPECT_EQ(FirstNumberColour(*s), kBlack);
  s->Opt.PlayMode = 1;
  ASSERT_TRUE(PlayFirstLegalMove(*s));
  ResignGame(*s);
  const std::optional<int> won = Recorded(*s);
  ASSERT_TRUE(won && *won != 0);
  ASSERT_TRUE(Save(*s, "new.pdn"));
  const std::string text = Read("new.pdn");
  EXPECT_EQ(WrittenColour(text), kBlack) << text;
  EXPECT_EQ(text.find("[FirstNumberColour "), std::string::npos) << text;
  EXPECT_NE(text.find(*won == kBlack ? "[Result \"1-0\"]" : "[Result \"0-1\"]"), std::string::npos) << text;
}

// An older file of ours that names no colour for its result, opened where its
// variant's file is missing: the table of game types gives the colour (Thai
// Checkers: White, as its variant file has it), and the window names the
// game's own variant, not the one of the game opened before.
TEST_F(ResultTravelsTest, AnOlderFileWithoutItsVariantFileReadsWithItsOwnRules) {
  auto thai = Fresh();
  thai->Rules.Variant = "Thai Checkers";
  thai->Flow.PositionPreset = 0;
  InitGame(*thai);
  thai->Rules = thai->VariantRules;
  InitGame(*thai);
  ASSERT_EQ(thai->P.SideToMove, kWhite);
  thai->Opt.PlayMode = 1;
  ASSERT_TRUE(PlayFirstLegalMove(*thai));
  ResignGame(*thai);
  const std::optional<int> won = Recorded(*thai);
  ASSERT_TRUE(won && *won != 0);
  ASSERT_TRUE(Save(*thai, "thai.tvn"));
  std::string tvn = Read("thai.tvn");
  const size_t key = tvn.find("\r\nFirstNumberColour=");
  ASSERT_NE(key, std::string::npos);
  tvn.erase(key, tvn.find("\r\n", key + 2) - key);
  Write("thai.tvn", tvn);
  TakeAway("Thai Checkers", true);
  // Opened after a Russian game.
  const auto s = OpenPdn("[Event \"x\"]\r\n[GameType \"25\"]\r\n\r\n1. 22-18 *\r\n");
  ASSERT_TRUE(s);
  ASSERT_TRUE(Reopen(*s, "thai.tvn"));
  EXPECT_EQ(MissingNotes(), 1);
  EXPECT_EQ(Recorded(*s), won) << s->Flow.GameResult;
  EXPECT_EQ(VariantNameText(*s).rfind("Thai Checkers", 0), 0u) << VariantNameText(*s);
  TakeAway("Thai Checkers", false);
}

}  // namespace
}  // namespace m8
