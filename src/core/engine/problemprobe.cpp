#include "core/engine/problemprobe.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/engine/evaluate.h"
#include "core/engine/lineoutcome.h"
#include "core/engine/mainline.h"
#include "core/engine/quickroot.h"
#include "core/engine/quicksearch.h"
#include "core/engine/rootloop.h"
#include "core/engine/searchnode.h"
#include "core/numtext.h"
#include "core/rules/drawrules.h"
#include "core/rules/movegen.h"
#include "core/rules/notation.h"

namespace m8 {

namespace {

// The two ways the probe runs: as the hint search, or for the command.
struct ProbeMode {
  bool command = false;
  std::string head;  // the command's text before the line
  ProblemProbeHooks hooks;
};

std::string ScoreHead(int s, int iniScore, int plies) {
  return "Score:" + SignedText(s) + "   iniScore:" + SignedText(iniScore) + "   Depth:" + SignedText(plies);
}

// The best move of an iteration and its line, as they stood when it became
// the best move.
struct IterationBest {
  int depth = 0;
  int score = 0;
  MoveRecord move{};  // the root move itself: its line's first entry names only its squares
  std::array<PVEntry, kPlyTables> line{};
};

// Scores beyond these are games won or lost by force.
constexpr int kForcedWin = 31000;
constexpr int kForcedLoss = -31000;

// The command's problem line for the best move of the last iteration the
// search completed; "" when its line is not a combination.
// - A line that wins the game by force is one whatever its first move, as
//   long as it captures somewhere and the other side has a move in it (a
//   game won by the first move is no problem): the search's score says the
//   game is won and the line, played out, ends with the other side stuck.
//   The score alone is not enough: the line may stop short of the win the
//   score sees, and then does not show it.
// - Any other line must begin with a move that captures nothing, capture
//   later, and win material for the side to move against the defence the
//   search found (measured from the material on the board when the line and
//   the captures it leaves pending are played out); and the search must
//   agree: its score for the line stands above iniScore, the material on
//   the board, and is no forced loss. A line that gains on the board while
//   the search scores it lower is one whose refutation the search found
//   past the line's end.
std::string CombinationText(PositionState& g, const IterationBest& b, int iniScore, const std::string& head) {
  const LineOutcome out = PlayOutLine(g, b.line, &b.move);
  if (!out.played || out.moves.empty()) return {};
  const auto takes = [](const PVEntry& e) { return e.Kind % 10 == 1; };
  if (std::none_of(out.moves.begin(), out.moves.end(), takes)) return {};
  const bool forcedWin = b.score > kForcedWin && out.wins && out.moves.size() >= 3;
  const bool searchAgrees = b.score > iniScore && b.score > kForcedLoss;
  if (!forcedWin && (takes(out.moves.front()) || out.gain <= 0 || !searchAgrees)) return {};
  std::string line;
  for (const std::string& move : out.texts) line += move + ' ';
  return ScoreHead(b.score, iniScore, b.depth) + "   " + head + " " + line;
}

// The plies past the reported iteration at which the command probes its
// combination's first move once more before it reports it (one more where
// all 64 squares are played: the quick search takes one off there).
constexpr int kConfirmPlies = 2;

enum class DeeperProbe { Agrees, Disagrees, Unfinished };

// Whether the quick search, kConfirmPlies deeper than the iteration that
// found it, still scores the combination's first move above iniScore and
// above a forced loss: a refutation just past the iteration's horizon
// (common where kings fly) is not reported as a combination. Only that
// question is asked (the window around it), and the probe may visit at most
// `budget` nodes: unfinished when they run out or a stop ends it.
DeeperProbe DeeperProbeAgrees(PositionState& g, const IterationBest& b, int iniScore, int rootPly,
                              uint64_t budget) {
  const int depth = b.depth + kConfirmPlies + (g.Rules.PiecesOnBlack == 2 ? 1 : 0);
  const int floor = std::max(iniScore, kForcedLoss);
  for (int i = g.P.PlyStart[0]; i < g.P.PlyStart[1]; ++i) {
    const MoveRecord& m = g.P.MoveList[i];
    if (m.From != b.move.From || m.To != b.move.To || !SameCapturedPieces(m, b.move)) continue;
    g.Search.MaxPly = std::min(depth + g.Opt.ExtendedPlies, kMaxPly - 6);
    const uint64_t limit = g.Search.Nodes + std::max<uint64_t>(budget, 1);
    g.Search.StopAtNodes = limit;
    const std::optional<int> s = ProbeRootMoveQuick(g, i, rootPly, true, depth - 1, floor, floor + 1);
    g.Eval.DrawnPosition = 0;
    if (g.P.SearchAborted != 0 || g.Search.Nodes >= limit) return DeeperProbe::Unfinished;
    return s && *s > floor ? DeeperProbe::Agrees : DeeperProbe::Disagrees;
  }
  return DeeperProbe::Disagrees;
}

ProblemFinding Probe(PositionState& g, int iniScore, int plies, const ProbeMode& mode) {
  ProblemFinding found;
  // The command's search and the check of its line end as a whole at a stop.
  std::optional<StopEndsWholeRun> wholeRun;
  if (mode.command) wholeRun.emplace(g);
  const uint64_t nodesAtStart = g.Search.Nodes;
  g.Eval.NoiseAmplitude = 5;
  const int rootPly = g.P.GamePly;
  g.Driver.GamePlyAtRoot = rootPly;
  ResetPly(g);
  int warm = 5;
  QuickSearchDepth(g, warm);
  GenerateLegalMoves(g);
  found.rootMoves = std::max(0, g.P.PlyStart[1] - g.P.PlyStart[0]);

  int best = 0;
  std::string problem;
  RootLoop loop;
  loop.iterations = plies;
  loop.restoreWindowAfterFalseBetter = false;
  // The draw rules apply to each move's first probe only; its draw mark
  // stays for the second.
  loop.probe = [&g, rootPly](const RootProbe& p) {
    return ProbeRootMoveQuick(g, p.index, rootPly, p.reason == ProbeReason::First, p.depth - 1).value_or(0);
  };
  // The command drops the score of a move a stop cut short.
  if (mode.command) loop.cutShort = [&g](int) { return g.P.SearchAborted != 0; };
  // The command keeps the best move of each iteration and reports that of
  // the last one completed: an iteration a stop cut short is not reported.
  IterationBest current, completed;
  loop.newBest = [&](int depth, int index, int s, bool firstMove) {
    if (mode.command) {
      current.depth = depth;
      current.score = s;
      current.move = g.P.MoveList[index];
      current.line = g.SearchTab.PVTable[0];
      if (g.Opt.ShowCalculation == 1) {
        g.Search.EngineOutputText = ScoreHead(s, iniScore, depth) + "\r\nMain: " + MainLineTextOf(g);
        g.host->refresh(View::EngineOutput);
      }
      return;
    }
    if (firstMove) return;
    best = s;
    g.Search.EngineOutputText = ScoreHead(s, iniScore, plies);
    g.host->refresh(View::EngineOutput);
    ShowMainLinePV(g);
    const std::string& line = g.Log.MainLineText;
    if ((line.size() < 3 || line[2] != 'x') || std::abs(s) > 31000) {
      problem = ScoreHead(s, iniScore, plies) + "   " + g.Texts.DisplayMoveText + " " + line;
      if (problem.find('x') == std::string::npos) problem.clear();
    }
  };
  // ... and goes when the move is done.
  loop.moveDone = [&g, &mode](int, int, int, bool) {
    g.Eval.DrawnPosition = 0;
    if (mode.hooks.moveDone) mode.hooks.moveDone();
  };
  loop.iterationDone = [&](int) {
    completed = current;
    return true;
  };
  const RootLoopResult run = RunRootLoop(g, loop);
  found.depth = run.depth;
  found.stopped = run.interrupted;
  if (g.P.PlyStart[1] > g.P.PlyStart[0]) MoveString(g, g.P.PlyStart[0]);
  if (mode.command && completed.depth > 0) {
    found.score = completed.score;
    problem = CombinationText(g, completed, iniScore, mode.head);
    // The check two plies deeper may cost as many nodes as the search did,
    // no more: the command takes at most twice as long as its search. A
    // line it could not finish checking, or a stop cut short, is not
    // reported.
    DeeperProbe check = DeeperProbe::Unfinished;
    if (!problem.empty() && !found.stopped && g.P.SearchAborted == 0) {
      if (mode.hooks.checking) mode.hooks.checking();
      check = DeeperProbeAgrees(g, completed, iniScore, rootPly, g.Search.Nodes - nodesAtStart);
    }
    if (!problem.empty() && check != DeeperProbe::Agrees) {
      found.unchecked = check == DeeperProbe::Unfinished;
      found.stopped = found.stopped || g.P.SearchAborted != 0;
      problem.clear();
    }
  }
  if ((mode.command || std::abs(best - iniScore) > 100) && !problem.empty()) {
    g.Driver.ProblemText += problem + "\r\n";
    ++g.Driver.ProblemCount;
    found.line = problem;
    g.host->refresh(View::ProblemText);
  }
  g.Search.HintFrom = 0;
  g.Search.HintTo = 0;
  return found;
}

}  // namespace

void ComputeHint(PositionState& g, int iniScore) {
  SetPhaseThresholds(g);
  if (g.Search.HintFrom > 0) {
    g.host->message(Icon::Information, "Hint", HeldHintText(g));
    return;
  }
  Probe(g, iniScore, g.PlyValue.PlyValuePlies, ProbeMode{});
}

ProblemFinding SearchPositionProblems(PositionState& g, int iniScore, int plies, const std::string& head,
                                      const ProblemProbeHooks& hooks) {
  SetPhaseThresholds(g);
  return Probe(g, iniScore, plies, ProbeMode{true, head, hooks});
}

}  // namespace m8
