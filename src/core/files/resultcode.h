// Game results as codes and words, told by colour.
//
// A result code gives its first number to the colour that moves first in the
// start position of the game's variant (Black in American Checkers, White in
// Russian Checkers), whichever side is to move in a position set up: "1-0" in
// an American game is a win of Black, in a Russian game a win of White. This
// is how collections and other programs write them. A result in words names
// its colour ("White wins", "black wins on time").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"

namespace m8 {

// The colour whose win a result code's first number records: +1 White, -1
// Black. For a game read from a file, the colour its file records or implies
// (PositionState::LoadedFirstColour); else the colour that moves first in the
// start position of the variant in force (its variant file's first mover, the
// colour drawn where the variant draws them), not the side to move of a
// position set up by hand. Every reader and writer of a result code asks here.
int FirstNumberColour(const PositionState& g);

// The colour that makes the first move of the game in hand (+1 White, -1
// Black): the side to move of its start position, set up or not. The player
// labels stand beside it (PlayerName1 its player); a PDN file gives it in its
// FEN where it is not StartingColour. Every reader and writer asks here.
int FirstMoverColour(const PositionState& g);

// The colour that starts a new game of the variant in force (+1 White, -1
// Black): its variant file's first mover, the colour drawn where the variant
// draws them, whoever moves first in a position set up. FirstNumberColour
// where the game's file recorded none.
int StartingColour(const PositionState& g);

// The name under which both game formats record FirstNumberColour (a key of
// the own format, a tag of PDN for a game without a GameType), as a letter:
// "W" or "B". Readers that do not know it skip it as any other unknown one.
inline constexpr char kFirstNumberColourKey[] = "FirstNumberColour";
// The letter files record a colour by: "W" for +1 (White), "B" for -1.
const char* ColourLetter(int colour);
// The colour a letter names: +1 for "W", -1 for "B" (either case, blanks
// around it), else 0.
int ColourOfLetter(std::string_view letter);

// A text with each "½" (UTF-8) written as "1/2".
std::string HalvesAsDigits(std::string_view text);

// The outcome a result text records: the winner (+1 White, -1 Black) or 0 for
// a draw; none for an open game ("*"), "0-0" or a text that names no result.
// A code ("1-0", "2-0", "1:0", "+-", "1 - 0") is read with its first number
// belonging to `firstColour`, and a code followed by words ("1-0 (time)",
// "0-1 adj") as the code it begins with; words name the colour that won
// ("White wins", "black won on time", "Draw agreed").
std::optional<int> ResultWinner(std::string_view result, int firstColour);

// The code of an outcome (+1 White won, -1 Black won, 0 a draw) when the
// first number belongs to `firstColour`: "1-0", "0-1" or "1/2-1/2".
std::string ResultCode(int outcome, int firstColour);

// A game result as PDN writes it: "1-0", "0-1", "1/2-1/2", "*", or a result
// of the two-point scoring ("2-0", "0-2", "1-1", "0-0"). Other spellings of
// a code ("1:0", "+/-", "=", "1 - 0") become the standard one, as does a code
// followed by words of its own ("1-0 (time)", "0-1 adj", "½-½ agreed": the
// code it begins with); a result in words ("white wins") becomes the code of
// that colour's win when the first number belongs to `firstColour`; a text
// that names no result becomes "*".
std::string PdnStandardResult(std::string_view result, int firstColour);

}  // namespace m8
