#include "core/game/gamedetails.h"

namespace m8 {

namespace {

constexpr std::string GameHeader::*kDetailsFields[kDetailsBoxes] = {
    &GameHeader::GameEvent, &GameHeader::GameSite, &GameHeader::GameDate, &GameHeader::GameBlack,
    &GameHeader::GameWhite};

// Event, site and date beside the value the user typed for each.
constexpr int kTypedDetails = static_cast<int>(DetailsBox::Date) + 1;
constexpr std::string GameHeader::*kTypedFields[kTypedDetails] = {&GameHeader::TypedEvent, &GameHeader::TypedSite,
                                                                  &GameHeader::TypedDate};

}  // namespace

DetailsTexts DetailsFromGame(const GameState& g) {
  DetailsTexts t;
  for (int i = 0; i < kDetailsBoxes; ++i) t[i] = g.Header.*kDetailsFields[i];
  return t;
}

void ApplyDetails(GameState& g, const DetailsTexts& texts) {
  for (int i = 0; i < kDetailsBoxes; ++i) {
    std::string& value = g.Header.*kDetailsFields[i];
    if (i < kTypedDetails && texts[i] != value) g.Header.*kTypedFields[i] = texts[i];
    value = texts[i];
  }
}

void StartGameHeader(GameHeader& h) {
  GameHeader fresh;
  fresh.PdnChosenGame = h.PdnChosenGame;
  for (int i = 0; i < kTypedDetails; ++i) fresh.*kTypedFields[i] = h.*kTypedFields[i];
  h = std::move(fresh);
  KeepTypedDetails(h);
}

void KeepTypedDetails(GameHeader& h) {
  for (int i = 0; i < kTypedDetails; ++i)
    if (!(h.*kTypedFields[i]).empty()) h.*kDetailsFields[i] = h.*kTypedFields[i];
}

}  // namespace m8
