// Every command that searches, stopped at many points of its run on a
// 32-square and a 64-square board: it ends within a few event-loop turns of
// the stop (Cancel, the window's close, Exit or a session end all ask for it
// so), and what it leaves was computed to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/game/analyzecommand.h"
#include "core/game/computermove.h"
#include "core/game/gameflow_fixture.h"
#include "core/game/hint.h"
#include "core/game/playmode.h"
#include "core/game/plyvaluecommand.h"
#include "core/game/problemcommand.h"
#include "core/game/toolsetup.h"

using namespace m8;
using namespace m8::gameflow_test;

namespace {

// A position searched by the commands, with their depths.
struct Position {
  const char* name;
  const char* variant;  // "" for the built-in American Checkers
  std::string digits;   // "" for the variant's start
  int side;
  int searchDepth;  // the analysis and the computer's move
  int tableDepth;   // the ply value table and Problems/Combinations
};

// Black to move: 13-17 gives a man, White must take it (22x13), and 15 takes
// two back on its way to the king row (15x22x29).
const Position kAmericanShot{
    "American, a shot", "",
    Digits({{32, '1'}, {43, '1'}, {54, '1'}, {83, '1'}, {34, '2'}, {61, '2'}, {65, '2'}, {76, '2'}}), -1, 6, 6};
const Position kAmericanStart{"American, the start", "", "", -1, 6, 6};
// Black to move, its kings flying, with a combination.
const Position kTurkishShot{"Turkish, a combination", "Turkish Checkers",
                            "0000040010000000000000100000000000000220220202022222220200000000", -1, 4, 5};
const Position kArmenianStart{"Armenian, the start", "Armenian Checkers", "", 1, 4, 4};

// A command that searches, given as its menu entry gives it.
struct SearchCommand {
  const char* name;
  std::function<void(GameState&)> run;
  // How far the run has got, growing as it goes (its iterations, its rows,
  // the moves it played): the stops are spread over each stretch.
  std::function<int(const GameState&)> phase;
  // The run without a stop is stopped where the phase reaches this (0: it
  // runs to its end): the computer's game against itself is not played out.
  int lastPhase = 0;
  // What a run stopped in phase `stoppedIn` leaves, against the run without a
  // stop. None: only that it ended at once.
  std::function<void(const GameState& stopped, const GameState& whole, int stoppedIn)> check;
};

struct CountedRun {
  std::unique_ptr<FlowGame> game;
  std::vector<long> phaseEnds;  // the last pump of each phase
  long total = 0;               // the pumps of the run; or those up to its own stop at lastPhase
  int phaseAtStop = -1;
};

// One run of the command on the position, the pumps of the host counted (one
// at every node, and the waits'), with a stop request at pump `stopAt` (0:
// none but the command's lastPhase).
CountedRun RunCounted(const Position& p, const SearchCommand& c, long stopAt) {
  CountedRun run;
  run.game = std::make_unique<FlowGame>(*p.variant ? M8_BIN_DIR : M8_BIN_DIR "/no-such-folder");
  GameState& g = *run.game->g;
  if (*p.variant) {
    std::string error;
    EXPECT_TRUE(SetupVariantStart(g, p.variant, &error)) << error;
  }
  if (!p.digits.empty()) run.game->Setup(p.digits, p.side);
  g.Opt.SearchDepth = p.searchDepth;  // in plies: DepthMode is 1
  g.Opt.PlyValueDepth = p.tableDepth;
  FlowHost& h = *run.game->host;
  bool ownStop = false;
  h.onPump = [&](long n) {
    const int now = c.phase(g);
    // A phase ended at the pump before the one that sees the next begun.
    while (static_cast<int>(run.phaseEnds.size()) < now) run.phaseEnds.push_back(n - 1);
    if (n == stopAt) {
      g.P.StopRequest = 1;  // Cancel, the window's close or Exit
      run.phaseAtStop = now;
    }
    if (stopAt == 0 && !ownStop && c.lastPhase > 0 && now >= c.lastPhase) {
      g.P.StopRequest = 1;
      ownStop = true;
      run.total = n;
    }
  };
  c.run(g);
  h.onPump = nullptr;
  if (!ownStop) run.total = h.pumps;
  EXPECT_EQ(g.Flow.Busy, 0);
  return run;
}

// The pumps a stop may take to end a command: each level of the line being
// searched finishes its loop with children that return at once.
constexpr long kPumpsToStop = 400;

// The table's rows as the window keeps them, in the order searched: all but
// the seconds each took.
std::vector<std::string> TableRows(const GameState& g) {
  const PlyValueState& pv = g.PlyValue;
  std::vector<std::string> rows;
  for (size_t r = 0; r < pv.PlyValuesSaved.size(); ++r) {
    std::string row = pv.PlyValueMovesSaved[r] + ":";
    for (int32_t v : pv.PlyValuesSaved[r]) row += " " + std::to_string(v);
    row += " diff " + std::to_string(pv.PlyValueDiffSaved[r]) + " mark " + std::to_string(pv.PlyValueMarksSaved[r]) +
           " line " + pv.PlyValueLinesSaved[r];
    rows.push_back(row);
  }
  return rows;
}

const SearchCommand kAnalyse{
    "analyse", [](GameState& g) { StartAnalysis(g); }, [](const GameState& g) { return g.Driver.ProgressValue; }, 0, {}};

const SearchCommand kHint{"hint", [](GameState& g) { ShowHint(g); }, [](const GameState&) { return 0; }, 0, {}};

const SearchCommand kComputerMove{
    "computer move",
    [](GameState& g) { ComputerMoveNow(g, false); },
    [](const GameState& g) { return g.Driver.ProgressValue; }, 0,
    // The move found so far is played.
    [](const GameState& stopped, const GameState&, int) { EXPECT_EQ(stopped.P.GamePly, 1); }};

const SearchCommand kComputerGame{
    "computer against computer", [](GameState& g) { ComputerVsComputer(g); },
    [](const GameState& g) { return g.Game.GameLength; }, 4,
    // The game stops with the move being searched (none when stopped in the
    // pause between two moves), and the user plays on.
    [](const GameState& stopped, const GameState&, int stoppedIn) {
      EXPECT_GE(stopped.Game.GameLength, stoppedIn);
      EXPECT_LE(stopped.Game.GameLength, stoppedIn + 1);
      EXPECT_EQ(stopped.Opt.PlayMode, 0);
    }};

const SearchCommand kPlyValueTable{
    "ply value table", [](GameState& g) { BuildPlyValueTable(g); },
    [](const GameState& g) { return g.PlyValue.ProgressValue / std::max(1, g.PlyValue.PlyValuePlies); }, 0,
    // The rows finished before the stop are those of the whole run; the row
    // being searched and those after it are not shown, and the window says
    // how many were searched.
    [](const GameState& stopped, const GameState& whole, int stoppedIn) {
      const std::vector<std::string> all = TableRows(whole);
      const std::vector<std::string> kept = TableRows(stopped);
      ASSERT_EQ(static_cast<int>(kept.size()), stoppedIn);
      EXPECT_EQ(stopped.PlyValue.PlyValueRows, stoppedIn);
      EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
      EXPECT_EQ(stopped.Search.PlyValueOutputText, "Stopped: " + std::to_string(stoppedIn) + " of " +
                                                       std::to_string(all.size()) + " moves searched.");
    }};

// Its depths, then the check of the line found.
int ProblemPhase(const GameState& g) {
  if (g.Driver.ProblemSummary.find("checking the line found deeper") != std::string::npos)
    return g.Opt.PlyValueDepth + 1;
  return g.Driver.ProgressValue * g.Opt.PlyValueDepth / std::max(1, g.Driver.ProgressMax);
}

const SearchCommand kProblems{
    "Problems/Combinations", [](GameState& g) { SearchProblemsCommand(g); }, ProblemPhase, 0,
    // No line is reported after a stop, and the window says after which
    // depth it stopped (that of the check: the last).
    [](const GameState& stopped, const GameState& whole, int stoppedIn) {
      const int depth = stopped.Opt.PlyValueDepth;
      ASSERT_NE(whole.Driver.ProblemSummary.find("a combination found"), std::string::npos)
          << whole.Driver.ProblemSummary;
      EXPECT_EQ(stopped.Driver.ProblemText, "");
      const int completed = std::min(stoppedIn, depth);
      const std::string said = ": no combination found. Stopped after depth " + std::to_string(completed) + " of " +
                               std::to_string(depth) + " (";
      EXPECT_NE(stopped.Driver.ProblemSummary.find(said), std::string::npos) << stopped.Driver.ProblemSummary;
      if (stoppedIn > depth) {
        EXPECT_NE(stopped.Driver.ProblemSummary.find(
                      "; the line it found was not checked deeper, so it is not reported."),
                  std::string::npos)
            << stopped.Driver.ProblemSummary;
      }
    }};

struct StopCase {
  const char* name;
  const SearchCommand* command;
  const Position* position;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Points spread over each phase of the run without a stop: at its start, a
// sixteenth, a quarter, half and three quarters in, and at its end; of a run
// of many phases, every so many of them, kMaxStops in all.
constexpr size_t kMaxStops = 30;

std::vector<long> StopPoints(const CountedRun& whole) {
  std::set<long> points;
  long from = 0;
  std::vector<long> ends = whole.phaseEnds;
  if (ends.empty() || ends.back() < whole.total) ends.push_back(whole.total);
  for (long to : ends) {
    to = std::min(to, whole.total);
    if (to <= from) continue;
    for (long k : {0L, 1L, 4L, 8L, 12L, 16L}) points.insert(from + 1 + (to - from - 1) * k / 16);
    from = to;
  }
  const std::vector<long> all(points.begin(), points.end());
  if (all.size() <= kMaxStops) return all;
  std::vector<long> some;
  for (size_t i = 0; i < kMaxStops; ++i) some.push_back(all[i * all.size() / kMaxStops]);
  return some;
}

}  // namespace

class SearchStops : public ::testing::TestWithParam<StopCase> {};

// The command stopped at points spread over each of its iterations, rows or
// moves, and over the check of a line found: it ends within a few pumps of
// the stop, and what it shows afterwards comes from searches finished before
// the stop.
TEST_P(SearchStops, TheCommandEndsAtOnceWhereverItIsStopped) {
  const StopCase& c = GetParam();
  const CountedRun whole = RunCounted(*c.position, *c.command, 0);
  ASSERT_GT(whole.total, 0);
  for (long at : StopPoints(whole)) {
    SCOPED_TRACE("stopped at pump " + std::to_string(at) + " of " + std::to_string(whole.total));
    const CountedRun run = RunCounted(*c.position, *c.command, at);
    ASSERT_GE(run.phaseAtStop, 0);
    EXPECT_LE(run.game->host->pumps - at, kPumpsToStop);
    if (c.command->check) c.command->check(*run.game->g, *whole.game->g, run.phaseAtStop);
  }
}

// Every command that searches, on 32 and on 64 squares.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, SearchStops,
    ::testing::Values(StopCase{"AnalyseAmerican", &kAnalyse, &kAmericanStart},
                      StopCase{"AnalyseArmenian", &kAnalyse, &kArmenianStart},
                      StopCase{"HintAmerican", &kHint, &kAmericanStart},
                      StopCase{"HintArmenian", &kHint, &kArmenianStart},
                      StopCase{"ComputerMoveAmerican", &kComputerMove, &kAmericanStart},
                      StopCase{"ComputerMoveArmenian", &kComputerMove, &kArmenianStart},
                      StopCase{"ComputerGameAmerican", &kComputerGame, &kAmericanStart},
                      StopCase{"ComputerGameArmenian", &kComputerGame, &kArmenianStart},
                      StopCase{"PlyValueTableAmerican", &kPlyValueTable, &kAmericanStart},
                      StopCase{"PlyValueTableTurkish", &kPlyValueTable, &kTurkishShot},
                      StopCase{"ProblemsAmerican", &kProblems, &kAmericanShot},
                      StopCase{"ProblemsTurkish", &kProblems, &kTurkishShot}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });
