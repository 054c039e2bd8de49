// A game that ended drawn, saved and opened again: it ends again as it ended,
// told as it opens, under the options of the program that opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/files/gamefile.h"
#include "core/files/gamesave.h"
#include "core/files/pdn.h"
#include "core/game/gameloader.h"
#include "core/game/analyzecommand.h"
#include "core/game/gameover.h"
#include "core/game/moveexec.h"
#include "core/game/navigation.h"
#include "core/game/plyvaluecommand.h"
#include "core/game/toolsetup.h"
#include "core/rules/drawrules.h"
#include "core/rules/movegen.h"
#include "core/game/shippedvariants_fixture.h"

namespace m8 {
namespace {

// Records what the window would show: boxes, the status bar, the commands
// switched; `atBox` runs as a box is shown.
class ShownHost : public testing::RecordingHost {
 public:
  void message(Icon icon, std::string_view title, std::string_view text) override {
    RecordingHost::message(icon, title, text);
    if (atBox) atBox();
  }
  void status(int panel, std::string_view text) override {
    if (panel == 1) statusText = std::string(text);
  }
  void setCommandEnabled(Command c, bool on) override { enabled[c] = on; }
  std::function<void()> atBox;
  std::string statusText;
  std::map<Command, bool> enabled;
};

// The moves (algebraic squares) of a king walking a closed path of squares,
// `steps` moves from its first square.
std::vector<std::string> Walk(const std::vector<const char*>& cycle, int steps) {
  std::vector<std::string> out;
  for (int k = 0; k < steps; ++k)
    out.push_back(std::string(cycle[k % cycle.size()]) + cycle[(k + 1) % cycle.size()]);
  return out;
}

// Two walks interleaved, White first.
std::vector<std::string> Interleave(const std::vector<std::string>& white, const std::vector<std::string>& black) {
  std::vector<std::string> out;
  for (size_t k = 0; k < white.size() || k < black.size(); ++k) {
    if (k < white.size()) out.push_back(white[k]);
    if (k < black.size()) out.push_back(black[k]);
  }
  return out;
}

// A game of American Checkers from a set-up, White to move.
struct DrawnGame {
  const char* what;
  const char* setup;
  std::vector<std::string> moves;
  int fiftyMoveChoice;  // 2: the move limit is 32 plies
};

// The kings walk on either side of the empty fourth row, so that neither can
// ever take the other. A king and a man each (a1 and h8 stay): no king ending
// applies.
constexpr const char* kKingAndMan = "1000000003000000000000000000000000004000000000000000000000000002";
// One king each: b2 and e5.
constexpr const char* kOneKingEach = "0000000003000000000000000000000000004000000000000000000000000000";

// The kings step out and back: the position after the first ply stands for
// the third time after the ninth.
std::vector<std::string> RepeatingMoves() { return Interleave(Walk({"B2", "C3"}, 5), Walk({"E5", "F6"}, 4)); }
// A walk of four squares and one of six: a position comes back only every
// 24 plies, so 32 plies without capture or crowning reach the move limit
// first.
std::vector<std::string> LimitMoves() {
  return Interleave(Walk({"B2", "C3", "D2", "C1"}, 16), Walk({"E5", "F6", "G7", "F8", "E7", "D6"}, 16));
}

class ReopenedEndsTest : public testing::ShippedVariantsTest {
 protected:
  // The game set up and played by two players through the move path, as far
  // as it goes under the options of `s`.
  static void Play(GameState& s, const char* setup, const std::vector<std::string>& moves, int side = 1) {
    std::string error;
    ASSERT_TRUE(SetupAnalysisPosition(s, "American Checkers", setup, side, &error)) << error;
    s.Opt.PlayMode = 1;
    s.Opt.Notation = 0;
    MoveFollowUps f;
    f.checkGameOver = [](GameState& t, int q) { CheckGameOver(t, q, GameOverPause::None); };
    for (const std::string& m : moves) {
      if (s.Flow.GameOver == 1) break;
      ASSERT_TRUE(EnterTypedMove(s, m, f)) << m;
    }
  }

  // The most times any position of the game stands, each keyed here on a
  // replay of its moves from the start, and the plies since the last capture
  // or crowning.
  static std::pair<int, int> MostRepeatsAndQuietPlies(const GameState& s, const char* setup) {
    GameState replay;
    std::string error;
    EXPECT_TRUE(SetupAnalysisPosition(replay, "American Checkers", setup, 1, &error)) << error;
    std::map<std::string, int> seen;
    int most = 0, quiet = 0;
    for (int ply = 1; ply <= s.P.GamePly; ++ply) {
      const MoveRecord& m = s.Game.GameMoves[ply];
      quiet = m.IsCapture() || m.Crown != 0 ? 0 : quiet + 1;
      ResetPly(replay);
      EXPECT_TRUE(MakeMove(replay, m)) << ply;
      most = std::max(most, ++seen[PositionKey(replay.board, replay.P.SideToMove)]);
    }
    EXPECT_EQ(replay.board, s.board);
    return {most, quiet};
  }

  // Saves `s` as `file` and opens it in a fresh program showing on `shown`,
  // with the options `options` sets; `atBox` sees that program at each box.
  // The autosave file is resumed as at start-up.
  std::unique_ptr<GameState> Open(GameState& s, const std::string& file, ShownHost& shown,
                                  const std::function<void(Options&)>& options,
                                  const std::function<void(const GameState&)>& atBox = {}) {
    std::filesystem::remove(Path(file));
    EXPECT_TRUE(SaveGame(s, Path(file), file));
    auto t = Fresh();
    t->host = &shown;
    options(t->Opt);
    const GameState* opened = t.get();
    if (atBox) shown.atBox = [opened, atBox] { atBox(*opened); };
    const bool resumed = file == kAutosaveFileName;
    EXPECT_TRUE(LoadGame(*t, resumed ? kLoadAutosave : kLoadOpen, resumed ? "" : Path(file), resumed ? "" : file))
        << (shown.messages.empty() ? "" : shown.messages.back().text);
    shown.atBox = nullptr;
    return t;
  }
};

// A game drawn by a repetition or by the move limit reopens drawn from both
// formats, told as a won game is: the box the game ended with, the legal-move
// list empty while the box is up and after, the list off, and the status bar
// naming the draw (the own format, also the game of the last run resumed at
// start-up) or the file's result with the draw beside it (PDN). The position still has legal moves: the list is empty because the
// game is over.
TEST_F(ReopenedEndsTest, AGameDrawnByRepetitionOrTheMoveLimitReopensAnnounced) {
  const struct {
    DrawnGame game;
    int plies;
    bool byRepetition;
    const char* box;
    const char* reason;  // in the PDN status line
  } cases[] = {
      {{"repetition", kKingAndMan, RepeatingMoves(), 1}, 9, true, "It's a draw! Triple Repetition",
       "Triple Repetition at move 5"},
      {{"move limit", kKingAndMan, LimitMoves(), 2}, 32, false, "It's a draw! 50 Moves Rule",
       "It's a draw! 50 Moves Rule 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game.what);
    auto s = Fresh();
    s->Opt.FiftyMoveChoice = c.game.fiftyMoveChoice;
    Play(*s, c.game.setup, c.game.moves);
    // The game as played: it ended where the replay here finds the draw.
    ASSERT_EQ(s->Flow.GameOver, 1);
    ASSERT_EQ(s->P.GamePly, c.plies);
    const auto [most, quiet] = MostRepeatsAndQuietPlies(*s, c.game.setup);
    EXPECT_EQ(most >= 3, c.byRepetition);
    EXPECT_EQ(quiet, c.plies);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, c.box);
    ResetPly(*s);
    ASSERT_TRUE(GenerateLegalMoves(*s));
    ASSERT_GT(s->P.PlyStart[1] - s->P.PlyStart[0], 0);

    for (const std::string file : {"drawn.tvn", "drawn.pdn", kAutosaveFileName}) {
      SCOPED_TRACE(file);
      ShownHost shown;
      std::vector<size_t> listedAtBox;
      // The program that opens it has the default options but the move limit.
      auto t = Open(
          *s, file, shown, [&](Options& o) { o.FiftyMoveChoice = c.game.fiftyMoveChoice; },
          [&](const GameState& opened) { listedAtBox.push_back(opened.Driver.LegalMoveLines.size()); });
      EXPECT_EQ(t->P.GamePly, c.plies);
      EXPECT_EQ(t->board, s->board);
      EXPECT_EQ(t->Flow.GameOver, 1);
      EXPECT_EQ(t->Flow.GameResult, "1/2-1/2");
      ASSERT_EQ(shown.messages.size(), 1u);
      EXPECT_EQ(shown.messages[0].title, "Congratulations");
      EXPECT_EQ(shown.messages[0].text, c.box);
      EXPECT_EQ(listedAtBox, std::vector<size_t>{0});
      EXPECT_TRUE(t->Driver.LegalMoveLines.empty());
      EXPECT_FALSE(shown.enabled.at(Command::LegalMoves));
      if (file == "drawn.pdn")
        EXPECT_EQ(shown.statusText, std::string("1/2-1/2;  no comments;  ") + c.reason);
      else
        EXPECT_EQ(shown.statusText, c.box);
    }
  }
}

// One king each, the game's last position also a third repetition or at the
// move limit, opened under each pair of the options "Chess draw rules" and
// "King versus King": the game ends whenever either option ends it, by the
// repetition or the move limit when their option is on, else as king versus
// king; with both off it goes on. Stepping back and forward into the last
// position ends it the same way.
TEST_F(ReopenedEndsTest, OneKingEachEndsTheGameUnderEveryOptionPair) {
  const struct {
    DrawnGame game;
    int plies;
    const char* drawBox;  // with "Chess draw rules" on
  } games[] = {
      {{"repetition", kOneKingEach, RepeatingMoves(), 1}, 9, "It's a draw! Triple Repetition"},
      {{"move limit", kOneKingEach, LimitMoves(), 2}, 32, "It's a draw! 50 Moves Rule"},
  };
  const struct {
    int chess, kings;
    const char* box;  // nullptr: the game goes on; "": the game's own draw
  } options[] = {{0, 1, "It's a draw! King versus King"}, {1, 1, ""}, {1, 0, ""}, {0, 0, nullptr}};
  for (const auto& c : games) {
    SCOPED_TRACE(c.game.what);
    // Played with both options off, to its end.
    auto s = Fresh();
    s->Opt.FiftyMoveChoice = c.game.fiftyMoveChoice;
    s->Opt.ChessDrawRules = 0;
    s->Opt.KingVersusKing = 0;
    Play(*s, c.game.setup, c.game.moves);
    ASSERT_EQ(s->Flow.GameOver, 0);
    ASSERT_EQ(s->P.GamePly, c.plies);
    const auto [most, quiet] = MostRepeatsAndQuietPlies(*s, c.game.setup);
    EXPECT_EQ(most >= 3, c.plies == 9);
    EXPECT_EQ(quiet, c.plies);
    for (const auto& o : options) {
      for (const std::string file : {"kings.tvn", "kings.pdn"}) {
        SCOPED_TRACE(file + " chess draw rules " + std::to_string(o.chess) + ", king versus king " +
                     std::to_string(o.kings));
        ShownHost shown;
        auto t = Open(*s, file, shown, [&](Options& opt) {
          opt.FiftyMoveChoice = c.game.fiftyMoveChoice;
          opt.ChessDrawRules = o.chess;
          opt.KingVersusKing = o.kings;
        });
        ASSERT_EQ(t->P.GamePly, c.plies);
        const std::string box = o.box == nullptr ? "" : *o.box ? o.box : c.drawBox;
        EXPECT_EQ(t->Flow.GameOver, o.box ? 1 : 0);
        std::vector<std::string> told;
        for (const auto& m : shown.messages) told.push_back(m.text);
        EXPECT_EQ(told, o.box ? std::vector<std::string>{box} : std::vector<std::string>{});

        shown.messages.clear();
        GotoMove(*t, 1, 0, 0);
        EXPECT_EQ(t->Flow.GameOver, 0);
        StepForward(*t);
        EXPECT_EQ(t->Flow.GameOver, o.box ? 1 : 0);
        told.clear();
        for (const auto& m : shown.messages) told.push_back(m.text);
        EXPECT_EQ(told, o.box ? std::vector<std::string>{box} : std::vector<std::string>{});
      }
    }
  }
}

// A PDN text with another result: the Result tag's value `tag`, the move
// text ending in `marker`.
std::string WithResult(const std::string& pdn, const std::string& tag, const std::string& marker) {
  const std::string head = "[Result \"";
  const size_t at = pdn.find(head);
  EXPECT_NE(at, std::string::npos) << pdn;
  const size_t from = at + head.size(), to = pdn.find('"', from);
  const std::string old = pdn.substr(from, to - from);
  const std::string end = " " + old + "\r\n\r\n";
  EXPECT_TRUE(pdn.ends_with(end)) << pdn;
  std::string out = pdn.substr(0, pdn.size() - end.size()) + " " + marker + "\r\n\r\n";
  return out.replace(from, to - from, tag);
}

// Games that a file records with another result than the rules in force
// give their last position, Black moving first (so "1-0" is Black's win):
// the recorded result is the game's, opened from PDN, saved in the own
// format and opened from it, saved as PDN again, and after stepping back and
// forward into the last position. The box and the status bar tell it, the
// rules' word beside it. The same game left open ("*") ends as the rules say.
TEST_F(ReopenedEndsTest, ARecordedResultStandsWhereTheRulesJudgeOtherwise) {
  // A man each: White's on c3, Black's on d4, which takes it.
  constexpr const char* kManEach = "0000000000000000001000000002000000000000000000000000000000000000";
  const struct {
    const char* what;
    const char* setup;
    std::vector<std::string> moves;
    const char* recorded;  // the Result tag
    const char* standard;  // the result as PDN writes it
    const char* told;      // what the recorded result says
    const char* rules;     // what the rules in force say
  } cases[] = {
      {"one king each, White's win", kOneKingEach, {"E5F6", "B2C3"}, "0-1", "0-1", "White wins!",
       "It's a draw! King versus King"},
      {"third repetition, Black's win", kKingAndMan, Interleave(Walk({"E5", "F6"}, 5), Walk({"B2", "C3"}, 4)),
       "1-0", "1-0", "Black wins!", "It's a draw! Triple Repetition"},
      {"adjudicated on a repetition", kKingAndMan, Interleave(Walk({"E5", "F6"}, 5), Walk({"B2", "C3"}, 4)),
       "0-1 adj", "0-1", "White wins!", "It's a draw! Triple Repetition"},
      {"White has no piece left, drawn", kManEach, {"D4B2"}, "\xC2\xBD-\xC2\xBD agreed", "1/2-1/2",
       "It's a draw!", "Black wins!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Fresh();
    s->Opt.ChessDrawRules = 0;
    s->Opt.KingVersusKing = 0;
    Play(*s, c.setup, c.moves, -1);
    ASSERT_EQ(s->P.GamePly, static_cast<int>(c.moves.size()));
    std::filesystem::remove(Path("played.pdn"));
    ASSERT_TRUE(SaveGame(*s, Path("played.pdn"), "played.pdn"));
    const std::string played = Read("played.pdn");
    const size_t plies = c.moves.size();

    // Opened with the default options ("Chess draw rules" and "King versus
    // King" on), as a collector's file: `atBox` sees the result as the box
    // comes up.
    auto open = [&](const std::string& file, ShownHost& shown, std::vector<std::string>* resultAtBox) {
      auto t = Fresh();
      t->host = &shown;
      const GameState* opened = t.get();
      shown.atBox = [opened, resultAtBox] {
        if (resultAtBox) resultAtBox->push_back(opened->Flow.GameResult);
      };
      EXPECT_TRUE(LoadGame(*t, kLoadOpen, Path(file), file))
          << (shown.messages.empty() ? "" : shown.messages.back().text);
      shown.atBox = nullptr;
      return t;
    };
    auto told = [](const ShownHost& shown) {
      std::vector<std::string> out;
      for (const auto& m : shown.messages) out.push_back(m.text);
      return out;
    };
    const std::string box = std::string(c.told) + "\r\nThe rules in force say: " + c.rules;

    {
      SCOPED_TRACE("left open");
      Write("open.pdn", WithResult(played, "*", "*"));
      ShownHost shown;
      auto t = open("open.pdn", shown, nullptr);
      EXPECT_EQ(t->Flow.GameOver, 1);
      EXPECT_EQ(told(shown), std::vector<std::string>{c.rules});
    }

    Write("recorded.pdn", WithResult(played, c.recorded, c.standard));
    ShownHost shown;
    std::vector<std::string> resultAtBox;
    auto t = open("recorded.pdn", shown, &resultAtBox);
    ASSERT_EQ(t->P.GamePly, static_cast<int>(plies));
    EXPECT_EQ(t->Flow.GameOver, 1);
    EXPECT_EQ(t->Flow.GameResult, c.recorded);
    EXPECT_EQ(resultAtBox, std::vector<std::string>{c.recorded});
    EXPECT_EQ(told(shown), std::vector<std::string>{box});
    EXPECT_EQ(shown.statusText, std::string(c.recorded) + ";  no comments;  the rules in force say: " + c.rules);
    EXPECT_TRUE(t->Driver.LegalMoveLines.empty());

    // Back one move and forward again into the last position.
    shown.messages.clear();
    GotoMove(*t, 1, 0, 0);
    EXPECT_EQ(t->Flow.GameOver, 0);
    StepForward(*t);
    EXPECT_EQ(t->Flow.GameOver, 1);
    EXPECT_EQ(told(shown), std::vector<std::string>{box});
    EXPECT_EQ(t->Flow.GameResult, c.recorded);

    // The own format keeps the result as recorded.
    std::filesystem::remove(Path("kept.tvn"));
    ASSERT_TRUE(SaveGame(*t, Path("kept.tvn"), "kept.tvn"));
    ShownHost ownShown;
    auto u = open("kept.tvn", ownShown, nullptr);
    ASSERT_EQ(u->P.GamePly, static_cast<int>(plies));
    EXPECT_EQ(u->Flow.GameOver, 1);
    EXPECT_EQ(u->Flow.GameResult, c.recorded);
    EXPECT_EQ(told(ownShown), std::vector<std::string>{box});
    EXPECT_EQ(ownShown.statusText, std::string(c.told) + "  (the rules in force say: " + c.rules + ")");

    // And PDN in its standard form, in the tag and after the moves.
    std::filesystem::remove(Path("again.pdn"));
    ASSERT_TRUE(SaveGame(*u, Path("again.pdn"), "again.pdn"));
    const std::string again = Read("again.pdn");
    EXPECT_NE(again.find("[Result \"" + std::string(c.standard) + "\"]\r\n"), std::string::npos) << again;
    EXPECT_TRUE(again.ends_with(" " + std::string(c.standard) + "\r\n\r\n")) << again;
    ShownHost againShown;
    auto v = open("again.pdn", againShown, nullptr);
    EXPECT_EQ(v->Flow.GameResult, c.standard);
    EXPECT_EQ(told(againShown), std::vector<std::string>{box});
  }
}

// A result tag with words after the result ("1-0 (time)") in a game the
// rules do not end: the result it begins with is the game's, saved again as
// PDN writes results, and word for word in the own format.
TEST_F(ReopenedEndsTest, AResultWithWordsAfterItIsKeptOnEverySave) {
  const struct {
    const char* tag;
    const char* standard;
  } cases[] = {
      {"1-0 (time)", "1-0"},
      {"0-1 adj", "0-1"},
      {"\xC2\xBD-\xC2\xBD agreed", "1/2-1/2"},
      {"1/2-1/2 (agreed)", "1/2-1/2"},
      {"2-0 forfeit", "2-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    Write("words.pdn", std::string("[Event \"club\"]\r\n[Result \"") + c.tag + "\"]\r\n\r\n1. 11-15 23-19 " +
                           c.standard + "\r\n\r\n");
    auto t = Fresh();
    ASSERT_TRUE(LoadGame(*t, kLoadOpen, Path("words.pdn"), "words.pdn"));
    ASSERT_EQ(t->P.GamePly, 2);
    EXPECT_EQ(t->Flow.GameOver, 0);
    EXPECT_EQ(t->Flow.GameResult, c.tag);
    for (const std::string file : {"saved.pdn", "saved.tvn"}) {
      SCOPED_TRACE(file);
      std::filesystem::remove(Path(file));
      ASSERT_TRUE(SaveGame(*t, Path(file), file));
      const std::string text = Read(file);
      if (file == "saved.pdn") {
        EXPECT_NE(text.find("[Result \"" + std::string(c.standard) + "\"]\r\n"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(" " + std::string(c.standard) + "\r\n\r\n")) << text;
      } else {
        GameFileData d;
        FileProblem problem;
        ASSERT_TRUE(ParseGameFile(text, file, d, problem)) << problem.text;
        EXPECT_EQ(d.Result, std::optional<std::string>(c.tag)) << text;
      }
      auto u = Fresh();
      ASSERT_TRUE(LoadGame(*u, kLoadOpen, Path(file), file));
      EXPECT_EQ(u->Flow.GameResult, file == "saved.pdn" ? c.standard : c.tag);
    }
  }
}

// The ply value table and the analysis at the last position of a game whose
// file records a result try moves there but play none: the game and its
// recorded result stay, and a save writes them. Stepped back a move, the
// table drops the move after the position, and the result with it.
TEST_F(ReopenedEndsTest, ASearchAtTheLastPositionKeepsTheRecordedResult) {
  Write("words.pdn", "[Event \"club\"]\r\n[Result \"1-0 (time)\"]\r\n\r\n1. 11-15 23-19 1-0\r\n\r\n");
  auto t = Fresh();
  ASSERT_TRUE(LoadGame(*t, kLoadOpen, Path("words.pdn"), "words.pdn"));
  ASSERT_EQ(t->Flow.GameOver, 0);
  t->Opt.PlyValueDepth = 2;
  const std::function<void(GameState&)> searches[] = {BuildPlyValueTable, AnalyzePosition};
  for (const auto& search : searches) {
    search(*t);
    EXPECT_EQ(t->P.GamePly, 2);
    EXPECT_EQ(t->Game.GameLength, 2);
    EXPECT_EQ(t->Flow.GameResult, "1-0 (time)");
  }
  std::filesystem::remove(Path("saved.pdn"));
  ASSERT_TRUE(SaveGame(*t, Path("saved.pdn"), "saved.pdn"));
  const std::string saved = Read("saved.pdn");
  EXPECT_NE(saved.find("[Result \"1-0\"]\r\n"), std::string::npos) << saved;
  EXPECT_TRUE(saved.ends_with("23-19 1-0\r\n\r\n")) << saved;

  GotoMove(*t, 1, 0, 0);
  BuildPlyValueTable(*t);
  EXPECT_EQ(t->Game.GameLength, 1);
  EXPECT_EQ(t->Flow.GameResult, "");
}

}  // namespace
}  // namespace m8
