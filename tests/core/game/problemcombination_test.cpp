// What the Problems/Combinations command calls a combination: a line whose
// first move wins material (or the game) for the side to move. Each line it
// reports is played out by the rules and weighed against a finished search
// of the position, never against the command's own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/rootsearch.h"
#include "core/engine/searchnode.h"
#include "core/engine/searchsetup.h"
#include "core/files/pdn.h"
#include "core/game/gameflow_fixture.h"
#include "core/game/problemcommand.h"
#include "core/game/toolsetup.h"
#include "core/rules/notation.h"

using namespace m8;
using namespace m8::gameflow_test;

namespace {

struct Position {
  std::string digits;   // Setup digits
  int side = -1;        // to move
  std::string variant;  // "" for the built-in American Checkers
};

// A game of the position's variant with the position on the board.
std::unique_ptr<FlowGame> Start(const Position& pos) {
  auto f = std::make_unique<FlowGame>(pos.variant.empty() ? M8_BIN_DIR "/no-such-folder" : M8_BIN_DIR);
  if (!pos.variant.empty()) {
    std::string error;
    EXPECT_TRUE(SetupVariantStart(*f->g, pos.variant, &error)) << pos.variant << ": " << error;
  }
  f->Setup(pos.digits, pos.side);
  return f;
}

// A FEN ("B:W23,24:B1,19", numbered squares) as Setup digits.
Position FromFen(GameState& g, const std::string& fen) {
  FenPosition p;
  EXPECT_TRUE(ParseFen(fen, p)) << fen;
  Position pos{std::string(64, '0'), p.sideToMove, ""};
  ScopedNotation numbered(g, 1);
  for (const FenPiece& piece : p.pieces) {
    const int cell = SquareNumber(g, std::to_string(piece.number));
    const char digit = piece.value == 1 ? '1' : piece.value == -1 ? '2' : piece.value == 2 ? '3' : '4';
    pos.digits[(cell / 10 - 2) * 8 + (cell % 10 - 1)] = digit;
  }
  return pos;
}

// The material of `side` less the other side's, counted on the board: a man
// 100, a king 200.
int BoardCount(const GameState& g, int side) {
  int m = 0;
  for (int cell = 21; cell <= 98; ++cell) {
    const int v = g.board[cell];
    if (v == kOffBoard || v == 0) continue;
    m += (v * side > 0 ? 1 : -1) * (std::abs(v) == 2 ? 200 : 100);
  }
  return m;
}

int Pieces(const GameState& g) {
  int n = 0;
  for (int cell = 21; cell <= 98; ++cell) n += g.board[cell] != 0 && g.board[cell] != kOffBoard ? 1 : 0;
  return n;
}

// The best score a full search to `depth` finds for the side to move; a
// side without a move has lost. The root search plays a lone legal move
// without searching it, so such a move is played here and the position
// after it searched.
int FinishedSearch(const Position& pos, int depth) {
  auto f = Start(pos);
  GameState& g = *f->g;
  PrepareFullStrengthSearch(g);
  GenerateLegalMoves(g);
  const int moves = g.P.PlyStart[1] - g.P.PlyStart[0];
  if (moves == 0) return -kInfinity;
  if (moves == 1 && depth > 1) {
    MakeMove(g, g.P.PlyStart[0]);
    return -FinishedSearch({BoardToSetupString(g.board), g.P.SideToMove, pos.variant}, depth - 1);
  }
  RootSearchParams params;
  params.member = ChooseFullNode(g);
  params.depthLimit = depth;
  params.aspirationWindow = 0;
  return SearchRoot(g, params).score;
}

struct Reported {
  std::string line;     // the line the command appended; "" none
  std::string summary;  // what it says of the search
};

Reported RunCommand(const Position& pos, int depth) {
  auto f = Start(pos);
  GameState& g = *f->g;
  g.Opt.PlyValueDepth = depth;
  g.Driver.ProblemText.clear();
  SearchProblemsCommand(g);
  std::string line = g.Driver.ProblemText;
  if (line.size() >= 2) line.resize(line.size() - 2);
  EXPECT_EQ(line.find("\r\n"), std::string::npos) << line;
  return {line, g.Driver.ProblemSummary};
}

// A reported line played from the position by the rules: the moves after
// the head, each as the squares it names.
struct Replay {
  bool played = false;
  int moves = 0;
  bool firstTakes = false;  // the first move captures
  int gain = 0;             // material the side to move won, counted on the board
  Position afterFirst;      // the position after the first move
  bool otherStuck = false;  // at the end the other side is to move and has no move
};

Replay PlayLine(const Position& pos, const std::string& line) {
  Replay r;
  const std::string head = " to move: ";
  const size_t at = line.find(head);
  if (at == std::string::npos) return r;
  auto started = Start(pos);
  FlowGame& f = *started;
  GameState& g = *f.g;
  const int before = BoardCount(g, pos.side);
  std::istringstream moves(line.substr(at + head.size()));
  std::string move;
  while (moves >> move) {
    // "15x22", "d6xf8K": the names of the squares run together, a one-digit
    // number with a blank in front.
    std::string squares, name;
    for (char ch : move + "-") {
      if (std::isalnum(static_cast<unsigned char>(ch)) && ch != 'x' && ch != 'K') {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      } else if (!name.empty()) {
        squares += (name.size() < 2 ? " " : "") + name;
        name.clear();
      }
    }
    const int countBefore = Pieces(g);
    f.Play(squares);
    if (::testing::Test::HasFatalFailure()) return r;
    if (r.moves++ == 0) {
      r.firstTakes = Pieces(g) != countBefore;
      r.afterFirst = {BoardToSetupString(g.board), g.P.SideToMove, pos.variant};
    }
  }
  r.played = r.moves > 0;
  r.gain = BoardCount(g, pos.side) - before;
  ResetPly(g);
  GenerateLegalMoves(g);
  r.otherStuck = g.P.SideToMove != pos.side && g.P.PlyStart[1] == g.P.PlyStart[0];
  return r;
}

constexpr int kDepth = 6;        // the command's depth
constexpr int kJudgeDepth = 8;   // the finished search's
// A finished search this far below the material on the board sees the side
// to move lose material.
constexpr int kLosesMaterial = 60;

// A report's number after `key` ("Score:", "iniScore:").
int NumberAfter(const std::string& line, const std::string& key) {
  const size_t at = line.find(key);
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size());
}

// What each reported line must be, against its own numbers, the board and a
// finished search of `judgeDepth` plies from the position:
// - its iniScore is the material on the board, and its Score stands above
//   it and is no forced loss;
// - a line that begins with a capture claims a forced win (a Score above
//   31000), holds a move of the other side and ends with it without a move,
//   and the finished search after its first move, as deep as the line at
//   least, finds the game won;
// - any other line begins with a move that takes nothing, leaves the side
//   to move a man or more ahead on the board where it ends (or wins the
//   game), and the finished search after its first move does not see the
//   side to move lose material.
void ExpectCombination(const Position& pos, const Reported& rep, int judgeDepth, const std::string& name) {
  SCOPED_TRACE(name + ": " + rep.line);
  EXPECT_NE(rep.summary.find(": a combination found."), std::string::npos) << rep.summary;
  const int material = BoardCount(*Start(pos)->g, pos.side);
  const int score = NumberAfter(rep.line, "Score:");
  EXPECT_EQ(NumberAfter(rep.line, "iniScore:"), material);
  EXPECT_GT(score, material);
  EXPECT_GT(score, -31000);
  const Replay r = PlayLine(pos, rep.line);
  ASSERT_TRUE(r.played);
  if (r.firstTakes) {
    EXPECT_GE(r.moves, 3);
    EXPECT_GT(score, 31000);
    EXPECT_TRUE(r.otherStuck);
    EXPECT_GT(-FinishedSearch(r.afterFirst, std::max(judgeDepth - 1, r.moves)), 31000);
  } else {
    EXPECT_GE(r.moves, 2);
    if (!r.otherStuck) {
      EXPECT_GE(r.gain, 100);
    }
    EXPECT_GT(-FinishedSearch(r.afterFirst, judgeDepth - 1), material - kLosesMaterial);
  }
}

void ExpectNone(const Reported& rep, const std::string& name) {
  EXPECT_EQ(rep.line, "") << name;
  EXPECT_NE(rep.summary.find(": no combination found."), std::string::npos) << name << ": " << rep.summary;
}

}  // namespace

// Positions where every move of the side to move loses material: nothing is
// reported. Black's man on 19 has nowhere to go and is taken whatever Black
// plays (the only capture of the line the command used to report was
// White's); the same turned round for White.
TEST(ProblemCombinations, ALosingPositionIsNoCombination) {
  const char* fens[] = {
      "B:W23,24,26,28:B1,2,19",
      "W:W14,31,32:B5,7,9,10",
  };
  for (const char* fen : fens) {
    FlowGame probe;
    const Position pos = FromFen(*probe.g, fen);
    // The finished search agrees: the best move loses a man or more.
    EXPECT_LE(FinishedSearch(pos, kJudgeDepth), BoardCount(*Start(pos)->g, pos.side) - kLosesMaterial) << fen;
    ExpectNone(RunCommand(pos, kDepth), fen);
  }
}

// Random American positions (a fixed draw): each line reported wins for the
// side to move, and none is reported where the finished search finds that
// the side to move loses material whatever it plays.
TEST(ProblemCombinations, EveryReportedLineWinsAndNoLosingPositionIsReported) {
  std::mt19937 rng(20261212);
  int losing = 0, reported = 0, checked = 0;
  for (int n = 0; n < 400 && checked < 120; ++n) {
    FlowGame f;
    GameState& g = *f.g;
    Position pos{std::string(64, '0'), rng() % 2 == 0 ? -1 : 1, ""};
    std::vector<int> cells;
    for (int row = 2; row <= 9; ++row)
      for (int col = 1; col <= 8; ++col)
        if ((row + col) % 2 == 1) cells.push_back(10 * row + col);  // the squares in play
    std::shuffle(cells.begin(), cells.end(), rng);
    const int white = 3 + static_cast<int>(rng() % 4), black = 3 + static_cast<int>(rng() % 4);
    size_t next = 0;
    for (int k = 0; k < white + black; ++k) {
      const bool isWhite = k < white;
      // Men stay off the row on which they would crown.
      while (next < cells.size() && cells[next] / 10 == (isWhite ? 9 : 2)) ++next;
      if (next == cells.size()) break;
      const int cell = cells[next++];
      pos.digits[(cell / 10 - 2) * 8 + (cell % 10 - 1)] = isWhite ? '1' : '2';
    }
    f.Setup(pos.digits, pos.side);
    ResetPly(g);
    GenerateLegalMoves(g);
    if (g.P.PlyStart[1] == g.P.PlyStart[0]) continue;
    ++checked;
    const std::string name = "position " + std::to_string(n) + " " + pos.digits + " side " + std::to_string(pos.side);
    const int material = BoardCount(g, pos.side);
    const int judged = FinishedSearch(pos, kJudgeDepth);
    const Reported rep = RunCommand(pos, kDepth);
    if (judged <= material - kLosesMaterial) {
      ++losing;
      ExpectNone(rep, name);
    }
    if (!rep.line.empty()) {
      ++reported;
      ExpectCombination(pos, rep, kJudgeDepth, name);
    }
  }
  // The draw holds both kinds of position.
  EXPECT_GT(losing, 10);
  EXPECT_GT(reported, 0);
}

// Black to move: 13-17 gives a man, White must take it (22x13), and 15 takes
// two back on its way to the king row (15x22x29). Black men 11, 13, 15, 26;
// White men 6, 18, 22, 25.
constexpr const char* kShot = "B:W6,18,22,25:B11,13,15,26";

// The material on the board is not level: the shot is a combination because
// of what it wins, not because of where the count stands; a side ahead on
// the board whose line wins nothing reports nothing; a line that begins with
// a capture is no combination, however much it takes, unless it wins the
// game by force (the next test).
TEST(ProblemCombinations, TheGainIsCountedFromTheMaterialOnTheBoard) {
  struct Case {
    const char* fen;
    bool combination;
  };
  const Case cases[] = {
      {kShot, true},
      {"B:W6,18,22,25,28,32:B11,13,15,26", true},  // two men behind
      {"B:W6,18,22,25:B4,11,12,13,15,26", true},   // two men ahead
      // Black's 11 takes two at once (11x18x25) and crowns next: the line
      // begins with the capture.
      {"B:W15,22,28,32:B1,3,11", false},
  };
  for (const Case& c : cases) {
    FlowGame f;
    const Position pos = FromFen(*f.g, c.fen);
    const Reported rep = RunCommand(pos, kDepth);
    if (c.combination)
      ExpectCombination(pos, rep, kJudgeDepth, c.fen);
    else
      ExpectNone(rep, c.fen);
  }
}

// White to move takes two men on the way to the king row (20x11x2) and
// catches the last black man where it crowns (25-29K 5-1K 29-25 30x21): a
// line that begins with a capture and wins the game by force is reported.
TEST(ProblemCombinations, ACaptureThatWinsTheGameByForceIsReported) {
  FlowGame probe;
  const Position pos = FromFen(*probe.g, "W:W5,15,20,23,30:B7,16,25");
  const Reported rep = RunCommand(pos, kDepth);
  EXPECT_NE(rep.line.find("White to move: 20x"), std::string::npos) << rep.line;
  ExpectCombination(pos, rep, kJudgeDepth, "the capture that wins");
}

// Russian, Black to move: the king on 23 can take White's king and three men
// on its way to 32 (landing on 12, 3 and 14), or the man on 27 alone,
// straight to 32. The search plays the first and wins the game by force: the
// line names its path, and the check two plies deeper probes that capture,
// not the other one with the same squares.
TEST(ProblemCombinations, ACaptureThatSharesItsSquaresIsReportedAsTheSearchPlayedIt) {
  const Position pos{"0000000000020101002040000000000000000030000100002000001000040000", -1, "Russian Checkers"};
  auto f = Start(pos);
  GameState& g = *f->g;
  ResetPly(g);
  GenerateLegalMoves(g);
  int sharing = 0;  // root captures from 23 to 32
  for (int i = g.P.PlyStart[0]; i < g.P.PlyStart[1]; ++i) {
    const MoveRecord& m = g.P.MoveList[i];
    sharing += m.IsCapture() && SquareNotation(g, m.From, 0) == "23" && SquareNotation(g, m.To, 0) == "32" ? 1 : 0;
  }
  ASSERT_GE(sharing, 2);
  const Reported rep = RunCommand(pos, kDepth);
  EXPECT_NE(rep.line.find("Black to move: 23x12x3x14x32 "), std::string::npos) << rep.line;
  ExpectCombination(pos, rep, kJudgeDepth, "the capture by two ways");
}

// The position after `move` (square names run together, as Play takes
// them) is played from `pos`.
Position After(const Position& pos, const std::string& move) {
  auto f = Start(pos);
  f->Play(move);
  return {BoardToSetupString(f->g->board), f->g->P.SideToMove, pos.variant};
}

// Black to move has one move, 4-8; White then gives two men for one and
// leaves Black without a piece (15-11, 8x15x24, 28x19). Black takes two men
// on the way, so the line gains on the board, but the search sees the game
// lost.
TEST(ProblemCombinations, ALineTheSearchSeesLoseIsNoCombination) {
  FlowGame probe;
  const Position pos = FromFen(*probe.g, "B:W5,K7,15,19,20,28,29,31:B4");
  // A search of the root alone stops at its one move: the finished search
  // is White's, after it.
  EXPECT_GT(FinishedSearch(After(pos, " 4 8"), kJudgeDepth - 1), 31000);
  for (int depth : {3, 5, kDepth}) ExpectNone(RunCommand(pos, depth), "depth " + std::to_string(depth));
}

namespace {

// A random position of `variant` with kings: two to five pieces a side, each
// a king one time in three and at least one king on the board, men off the
// rows on which they would crown, on the squares the variant plays on.
Position RandomPosition(const std::string& variant, std::mt19937& rng) {
  auto f = Start({std::string(64, '0'), 1, variant});
  const int piecesOnBlack = f->g->Rules.PiecesOnBlack;
  std::vector<int> cells;
  for (int cell = 21; cell <= 98; ++cell) {
    int playable = 0;
    if (cell % 10 >= 1 && cell % 10 <= 8) IsPlayableCorrection(piecesOnBlack, cell, &playable);
    if (playable) cells.push_back(cell);
  }
  std::shuffle(cells.begin(), cells.end(), rng);
  Position pos{std::string(64, '0'), rng() % 2 == 0 ? -1 : 1, variant};
  const int white = 2 + static_cast<int>(rng() % 4), black = 2 + static_cast<int>(rng() % 4);
  size_t next = 0;
  for (int k = 0; k < white + black; ++k) {
    const bool isWhite = k < white;
    const bool king = k == 0 || rng() % 3 == 0;
    if (!king)
      while (next < cells.size() && (cells[next] / 10 == 2 || cells[next] / 10 == 9)) ++next;
    if (next == cells.size()) break;
    const int cell = cells[next++];
    pos.digits[(cell / 10 - 2) * 8 + (cell % 10 - 1)] = isWhite ? (king ? '3' : '1') : (king ? '4' : '2');
  }
  return pos;
}

}  // namespace

// Random positions with kings in eight variants, two to a test so that
// each stays short on a busy machine (a fixed draw for each variant),
// searched at depth 4: each line reported is one its own Score and a
// finished search two plies deeper agree with (ExpectCombination).
class ProblemCombinationsInVariants : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ProblemCombinationsInVariants, EveryReportIsOneADeeperSearchAgreesWith) {
  constexpr int kVariantDepth = 4;
  constexpr int kVariantJudge = 6;
  constexpr int kPositionsPerVariant = 90;
  int reported = 0;
  for (const std::string& variant : {GetParam().first, GetParam().second}) {
    // The draw of each variant, seeded from its name.
    unsigned seed = 7;
    for (const char c : variant) seed = seed * 31 + static_cast<unsigned char>(c);
    std::mt19937 rng(seed);
    for (int n = 0; n < kPositionsPerVariant; ++n) {
      const Position pos = RandomPosition(variant, rng);
      auto f = Start(pos);
      GameState& g = *f->g;
      ResetPly(g);
      GenerateLegalMoves(g);
      if (g.P.PlyStart[1] == g.P.PlyStart[0]) continue;
      const Reported rep = RunCommand(pos, kVariantDepth);
      if (rep.line.empty()) continue;
      ++reported;
      ExpectCombination(pos, rep, kVariantJudge, variant + " " + pos.digits + " side " +
                                                     std::to_string(pos.side));
    }
  }
  EXPECT_GT(reported, 0);
}

using VariantPair = std::pair<std::string, std::string>;

INSTANTIATE_TEST_SUITE_P(Variants, ProblemCombinationsInVariants,
                         ::testing::Values(VariantPair{"American Checkers", "Russian Checkers"},
                                           VariantPair{"Italian Checkers", "Spanish Checkers"},
                                           VariantPair{"Pool Checkers", "Czech Checkers"},
                                           VariantPair{"Armenian Checkers", "Turkish Checkers"}),
                         [](const auto& info) {
                           // "AmericanRussian": the first word of each name.
                           const auto word = [](const std::string& name) { return name.substr(0, name.find(' ')); };
                           return word(info.param.first) + word(info.param.second);
                         });
