// What a line of the search comes to on the board: its moves played by the
// rules and the material counted where it ends.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/state.h"

namespace m8 {

struct LineOutcome {
  // Every move of the line is a legal move where it stands, and the captures
  // after it were weighed within a bound on the positions visited.
  bool played = false;
  // The material won by the side to move at the start (a man 100, a king
  // 200, as in the scores; under AntiMode the material given away): the
  // balance where the line ends, less the balance now.
  int gain = 0;
  // Where the line ends, the side to move has no legal move and the game is
  // won by it for the side to move at the start: the other side is stuck
  // (not where the rules call that a draw), or, in the losing game, the side
  // to move at the start is.
  bool wins = false;
  std::vector<PVEntry> moves;  // the line, then the captures that follow it
  // Their texts as the program writes a move ("11-15", "15x24K"), with the
  // squares of the path where another capture has the same first and last
  // square.
  std::vector<std::string> texts;
};

// Plays `line` (line-table entries; an empty From ends it) from the position
// at the current ply, then the captures that stand to be made where it ends,
// as long as there are any: each side takes the capture that wins it the
// game, else the one best for its material, or none where captures are not
// compulsory and taking loses. An
// entry that fits several legal moves (the same squares, other pieces taken)
// stands for the best of them for the side that plays it; `first`, when
// given, is the move the first entry stands for. The position and
// the ply are as before on return; the moves of the current ply are generated
// anew in the move list, those of the plies before it stay.
LineOutcome PlayOutLine(PositionState& g, std::span<const PVEntry> line, const MoveRecord* first = nullptr);

}  // namespace m8
