// The game details dialog without its widgets: the five header texts it shows
// and edits (event, site, date, black, white), and what of them a new game
// starts with.
#pragma once

#include <array>
#include <string>

#include "core/state.h"

namespace m8 {

// The dialog's five text boxes, top to bottom: GameEvent, GameSite, GameDate,
// GameBlack, GameWhite, in this order.
enum class DetailsBox { Event, Site, Date, Black, White };
inline constexpr int kDetailsBoxes = 5;
using DetailsTexts = std::array<std::string, kDetailsBoxes>;

DetailsTexts DetailsFromGame(const GameState& g);

// Apply and OK: the five texts stored exactly as typed (blanks kept, an empty
// box an empty text) in the header of the game in hand. An event, site or
// date the user changed there is also kept for the games that follow in this
// run (a club evening's event typed once); the players belong to this game
// alone, as does a value the dialog only showed again (one a file brought).
void ApplyDetails(GameState& g, const DetailsTexts& texts);

// The header a new game starts with (every start: New Game, New Variant, a
// set-up, a game read from a file before the file's tags are put in): the
// event, site and date the user typed, nothing else. Names, ratings, round,
// opening, set-up and rules of the game before, and whatever a file brought,
// are gone.
void StartGameHeader(GameHeader& h);

// A game begun from the opening collection is the user's new game: the event,
// site and date the user typed stand over the collection's tags; where the
// user typed none, the collection's stay.
void KeepTypedDetails(GameHeader& h);

}  // namespace m8
