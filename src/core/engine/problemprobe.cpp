#include "core/engine/problemprobe.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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
  std::function<void()> moveDone;
};

std::string ScoreHead(int s, int iniScore, int plies) {
  return "Score:" + SignedText(s) + "   iniScore:" + SignedText(iniScore) + "   Depth:" + SignedText(plies);
}

// The best move of an iteration and its line, as they stood when it became
// the best move.
struct IterationBest {
  int depth = 0;
  int score = 0;
  std::array<PVEntry, kPlyTables> line{};
};

// The command's problem line for the best move of the last iteration the
// search completed; "" when its line is not a combination. A combination
// begins with a move that captures nothing, captures later, and wins
// material for the side to move against the defence the search found
// (measured from the material on the board when the line and the captures
// it leaves pending are played out), or wins the game by force.
std::string CombinationText(PositionState& g, const IterationBest& b, int iniScore, const std::string& head) {
  const LineOutcome out = PlayOutLine(g, b.line);
  if (!out.played || out.moves.empty() || out.moves.front().Kind % 10 == 1) return {};
  const bool captures =
      std::any_of(out.moves.begin(), out.moves.end(), [](const PVEntry& e) { return e.Kind % 10 == 1; });
  if (!captures || (out.gain <= 0 && b.score <= 31000)) return {};
  return ScoreHead(b.score, iniScore, b.depth) + "   " + head + " " + LineText(g, out.moves);
}

ProblemFinding Probe(PositionState& g, int iniScore, int plies, const ProbeMode& mode) {
  ProblemFinding found;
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
  // The command keeps the best move of each iteration and reports that of
  // the last one completed: an iteration a stop cut short is not reported.
  IterationBest current, completed;
  loop.newBest = [&](int depth, int, int s, bool firstMove) {
    if (mode.command) {
      current.depth = depth;
      current.score = s;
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
    if (mode.moveDone) mode.moveDone();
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
                                      const std::function<void()>& moveDone) {
  SetPhaseThresholds(g);
  return Probe(g, iniScore, plies, ProbeMode{true, head, moveDone});
}

}  // namespace m8
