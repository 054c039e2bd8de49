// The Show Ply Value Table command's run: every legal move played in turn,
// the replies searched (engine/plyvaluesearch.h) and the move taken back.
#pragma once

#include "core/state.h"

namespace m8 {

// Runs the table for the position on the board: each legal move is played
// on the board, searched by PlyValueSearchOne and taken back; the stored
// game never holds it, so that a save meanwhile (the program ending with
// its display) saves the game the user left. Cancel (a stop
// request) ends the run at once, within the row being searched: that row and
// the rows after it are left out, the rows finished before it stay. The rows are then sorted by difference, ascending, the table text
// written and the commands given back. The game stands where it stood, but
// the moves stored after the position are gone and the game is not rated.
void BuildPlyValueTable(GameState& g);

}  // namespace m8
