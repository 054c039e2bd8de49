// The hint search: the root moves probed at growing depths, problems noted.
#pragma once

#include <functional>
#include <string>

#include "core/state.h"

namespace m8 {

// Repeats the stored hint ("Try 9-14", title "Hint"), or, without one, probes
// the root moves at depths 1..PlyValuePlies and appends a problem line to the
// problem window's text (Driver.ProblemText) when the best score differs from
// iniScore by more than 100 and its line holds a capture that does not begin
// it (or scores beyond +-31000).
void ComputeHint(PositionState& g, int iniScore);

// What the search of a position for a combination found.
struct ProblemFinding {
  int rootMoves = 0;     // legal moves of the position
  int depth = 0;         // the deepest iteration completed
  bool stopped = false;  // a stop ended the search before its last iteration, or the check of its line
  int score = 0;         // the best move's score in that iteration, from the view of the side to move
  std::string line;      // the problem line appended to Driver.ProblemText; "" when none
  // The line of that iteration would be a combination but was not checked
  // deeper to the end, so it is not reported: a stop came first (`stopped`),
  // or the check would have cost more than the search itself.
  bool unchecked = false;
};

// What the caller of the command's probe is told while it runs.
struct ProblemProbeHooks {
  std::function<void()> moveDone;  // a root move was searched (the caller's progress)
  std::function<void()> checking;  // the line found is about to be checked deeper
};

// The same probe for the Problems/Combinations command, on the position in
// hand at depths 1..plies, the stored hint aside. iniScore is the material on
// the board from the view of the side to move (a man 100, a king 200; under
// AntiMode the material given away). The best move of the last iteration
// completed is a combination when its line wins the game by force (a score
// above 31000, and the line, played out, leaves the other side stuck) and
// captures somewhere, whatever its first move; or when it
// begins with a move that captures nothing, captures later, and wins
// material for the side to move: played out on the board, with the captures
// it leaves pending, it ends with more material for that side than the
// board holds now (LineOutcome), and the search agrees, its score standing
// above iniScore and above a forced loss. Either way the first move is
// probed once more two plies deeper (three where all 64 squares are
// played), and that score too must stand above iniScore and a forced loss.
// That check may visit as many nodes as the search did, no more; a line it
// could not finish checking is not reported (ProblemFinding.unchecked).
// Nothing else is reported, nor a line from an iteration a stop cut short,
// nor any line after a stop. A combination's line,
//   "Score: 250   iniScore: 10   Depth: 6   <head> <line>"
// (the depth of its iteration, the line with those captures), is appended
// to Driver.ProblemText. Unlike the
// hint search it builds the line whatever ShowCalculation, counts the first
// root move like the others, and leaves the ply value table's window alone.
// A stop request ends the search and the check at once, at whatever depth
// (StopEndsWholeRun).
ProblemFinding SearchPositionProblems(PositionState& g, int iniScore, int plies, const std::string& head,
                                      const ProblemProbeHooks& hooks);

}  // namespace m8
