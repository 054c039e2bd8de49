// Who has won and the result a game records: from the position, from the
// winner, or from what the engine found before any search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/rootdriver.h"
#include "core/state.h"

namespace m8 {

// Both setters leave a loaded game's recorded result (Flow.RecordedResult)
// standing: while the game is the one its file recorded, what the rules,
// an analysis or a search find at a position never replaces it. Whatever
// changes the game clears RecordedResult first.
//
// Result codes give their first number to the colour that moves first in the
// variant's own start position (FirstNumberColour), whichever side is to move
// in a position set up.
//
// GameResult: mode 2 "1/2-1/2"; otherwise from the position (a side without
// pieces, or a side to move without a legal move, has lost; the other way
// round under AntiMode), as the code of the winning colour; "" when nobody
// has lost, as on a board where neither side has a piece.
void SetGameResult(GameState& g, int mode);
// GameResult for a game that `winnerSide` (+1 White, -1 Black) has won,
// however it was decided (a resignation, a win by a variant rule).
void SetWinResult(GameState& g, int winnerSide);

// What a result text says: the winner (+1 White, -1 Black) or 0 for a
// draw (ResultWinner for the variant in force): a code by the colour its
// first number belongs to, a code followed by words ("1-0 (time)") as that
// code, words by the colour they name ("White wins"); none for an open game
// ("*"), "0-0" or a text that names no result.
std::optional<int> ResultOutcome(const GameState& g, std::string_view result);
// "White wins!", "Black wins!" or "It's a draw!" for an outcome.
std::string OutcomeText(int outcome);

// The end of a finished game as the game-over test tells it, from its result
// and draw reason: "White wins!", "Black wins!", the draw's announcement or
// "It's a draw!".
std::string EndedGameText(const GameState& g);

// A game the engine found decided before any search (run.decided) ends: the
// result set (the draw reason of the move limit recorded), GameOver; after a
// win half a second's pause before it is told.
void EndGameDecidedBeforeSearch(GameState& g, const DriverRun& run);

// What the driver reported, taken into the game: after a search the progress
// text goes and the best score is kept (Flow.BestScore); a game found decided
// ends (EndGameDecidedBeforeSearch).
void ApplyDriverRun(GameState& g, const DriverRun& run);

// The player of a colour (+1 White, -1 Black): the name beside its side of
// the board, PlayerName1 standing beside the colour that moves first
// (FirstMoverColour). Every end word and the user's colour ask here.
const std::string& PlayerOfColour(const GameState& g, int side);

// Who has won, named for the announcement as the players are named:
// "White wins!" / "Black wins!" in player-against-player and
// computer-against-computer games and where the labels beside the board name
// both sides alike; otherwise by the name beside the winner's side
// ("Computer wins!", the user's name, "Alice wins!" for a game read with its
// players' names). computerSide is the colour the computer has just played
// (+1/-1), which is "Computer" unless the labels name both players, or 0 to
// tell the winner from the labels alone.
std::string WinnerText(const GameState& g, int winnerSide, int computerSide);
// Whether the winner is the computer (for the rating).
bool ComputerIsWinner(const GameState& g, int winnerSide, int computerSide);

// Whether neither side has a piece on the board: no game stands there to be
// played or judged, and nobody has won it. Where so, says it in the status
// bar and a box ("Neither side has a piece on the board: there is nothing to
// <command>."), and nothing else happens: no search, no result, no end.
bool NoPieceOnBoard(GameState& g, const char* command);

// Equal material on the board and no man left: the ending in which the
// computer offers a draw.
bool EqualKingsOnly(const GameState& g);

}  // namespace m8
