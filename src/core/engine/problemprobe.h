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
  bool stopped = false;  // a stop ended the search before its last iteration
  int score = 0;         // the best move's score in that iteration, from the view of the side to move
  std::string line;      // the problem line appended to Driver.ProblemText; "" when none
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
// Nothing else is reported, nor a line from an iteration a stop cut short. A combination's line,
//   "Score: 250   iniScore: 10   Depth: 6   <head> <line>"
// (the depth of its iteration, the line with those captures), is appended
// to Driver.ProblemText. Unlike the
// hint search it builds the line whatever ShowCalculation, counts the first
// root move like the others, and leaves the ply value table's window alone.
// `moveDone` is called after each root move searched (the caller's
// progress). A stop request ends it after the move being searched.
ProblemFinding SearchPositionProblems(PositionState& g, int iniScore, int plies, const std::string& head,
                                      const std::function<void()>& moveDone);

}  // namespace m8
