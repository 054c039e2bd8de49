#include "core/game/gameover.h"

#include <optional>

#include "core/clock.h"
#include "core/engine/evaluate.h"
#include "core/engine/searchprogress.h"
#include "core/files/rating.h"
#include "core/game/announce.h"
#include "core/game/gameresult.h"
#include "core/rules/movegen.h"

namespace m8 {

namespace {

// The number of moves the last generation listed for the root ply.
int RootMoveCount(const GameState& g) { return g.P.PlyStart[1] - g.P.PlyStart[0]; }

bool DrawReasonEndsGame(const GameState& g, int firstCount) {
  const int reason = g.Draw.DrawReason;
  if (g.Opt.ChessDrawRules == 1 && (reason == 1 || reason == 2)) return true;
  if (g.Opt.KingVersusKing == 1 && reason == 3 && firstCount == 0) return true;
  if (g.Rules.ThreeKings == 1 && reason == 4) return true;
  return g.Rules.TwoKings == 1 && reason == 5;
}

// The outcome the file of a loaded game records, at the game's last
// position while its record is the one loaded; none elsewhere.
std::optional<int> RecordedOutcomeHere(const GameState& g) {
  if (g.Flow.RecordedResult.empty() || g.P.GamePly != g.Game.GameLength) return std::nullopt;
  return ResultOutcome(g, g.Flow.RecordedResult);
}

// The end of a game whose recorded outcome the rules in force judge
// otherwise (`rules`, the text they would tell): the recorded result, told
// as the game's end, with the rules' word beside it.
void AnnounceRecordedEnd(GameState& g, int recorded, const std::string& rules) {
  g.Flow.GameResult = g.Flow.RecordedResult;
  const std::string text = OutcomeText(recorded);
  const double score = recorded == 0 ? 0.5 : UserPlaysColour(g, recorded == 1 ? "white" : "black") == 1 ? 1.0 : 0.0;
  UpdateRating(g, score);
  g.Flow.ResultNote = "the rules in force say: " + rules;
  ShowStatus(g, text + "  (" + g.Flow.ResultNote + ")");
  g.host->message(Icon::Exclamation, GameEndTitle(g),
                  text + "\r\nThe rules in force say: " + rules + g.Rating.RatingMessage);
}

}  // namespace

// The end conditions of the position on the board, tested in this order:
// no legal move, a variant rule's win, a draw reason the options make final.
bool PositionEndsGame(GameState& g) {
  ResetPly(g);
  const int evaluated = g.Rules.AntiMode == 1 ? g.P.SideToMove : -g.P.SideToMove;
  const int score = Evaluate(g, -kInfinity, kInfinity, evaluated);
  GenerateMoves(g, 0);
  const int firstCount = RootMoveCount(g);
  GenerateMoves(g, 1);
  const int count = RootMoveCount(g);
  return count == 0 || score == kInfinity || DrawReasonEndsGame(g, firstCount);
}

int UserPlaysColour(const GameState& g, const std::string& colour) {
  const int side = colour == "white" ? 1 : colour == "black" ? -1 : 0;
  return side != 0 && PlayerOfColour(g, side) == g.Opt.UserName ? 1 : 0;
}

void CheckGameOver(GameState& g, int quiet, GameOverPause pause) {
  if (g.Flow.GameOver == 1) return;
  if (!PositionEndsGame(g)) return;

  Host& h = *g.host;
  if (pause == GameOverPause::Wait) Pause(h, 0.5);
  g.Flow.GameOver = 1;
  for (Command c : {Command::Compute, Command::Analyze, Command::OfferDraw, Command::Resign, Command::Hint,
                    Command::ComputerComputer})
    h.setCommandEnabled(c, false);
  h.setCommandEnabled(Command::LegalMoves, false);
  h.refresh(View::Board);

  const bool whiteWon = g.Rules.AntiMode == 1 ? g.P.SideToMove == 1 : g.P.SideToMove != 1;
  const bool noMoveDraw = g.Eval.NoLegalDrawFlag == 1;
  const int judged = noMoveDraw || g.Draw.DrawReason != 0 ? 0 : whiteWon ? 1 : -1;
  // A loaded game's recorded result stands, told beside what the rules say
  // where they judge its last position otherwise.
  if (const std::optional<int> recorded = RecordedOutcomeHere(g); recorded && *recorded != judged) {
    if (noMoveDraw) g.Eval.NoLegalDrawFlag = 0;
    const std::string rules = noMoveDraw ? std::string("It's a draw!")
                              : judged == 0 ? DrawAnnouncementText(g.Draw.DrawReason)
                                            : OutcomeText(judged);
    AnnounceRecordedEnd(g, *recorded, rules);
    return;
  }
  // The end the rules give; a recorded result they agree with keeps its
  // words (the result setters leave it standing).
  if (noMoveDraw) {
    g.Eval.NoLegalDrawFlag = 0;
    SetGameResult(g, 2);
    ShowStatus(g, "It's a draw!");
    UpdateRating(g, 0.5);
    h.message(Icon::Exclamation, GameEndTitle(g), "It's a draw!" + g.Rating.RatingMessage);
    return;
  }
  if (g.Draw.DrawReason != 0) {
    SetGameResult(g, 2);
    UpdateRating(g, 0.5);
    AnnounceDraw(g, quiet);
    return;
  }
  SetGameResult(g, 0);
  // A win by a variant rule while both sides still have pieces and moves:
  // the result names the winner all the same, so a saved game carries it.
  if (g.Flow.GameResult.empty()) SetWinResult(g, whiteWon ? 1 : -1);
  const std::string text = whiteWon ? "White wins!" : "Black wins!";
  const int userWon = UserPlaysColour(g, whiteWon ? "white" : "black");
  UpdateRating(g, userWon == 1 ? 1.0 : 0.0);
  ShowStatus(g, text);
  h.message(Icon::Exclamation, GameEndTitle(g), text + g.Rating.RatingMessage);
}

void DisableEndOfGameCommands(GameState& g) {
  Host& h = *g.host;
  h.setCommandEnabled(Command::Compute, false);
  h.setCommandEnabled(Command::ComputerComputer, false);
  h.setCommandEnabled(Command::Analyze, false);
  h.setCommandEnabled(Command::LegalMoves, false);
  h.setCommandEnabled(Command::OfferDraw, false);
  h.setCommandEnabled(Command::Hint, false);
  h.setCommandEnabled(Command::Resign, false);
}

void HandleDrawOffer(GameState& g) {
  Host& h = *g.host;
  if (g.Flow.GameOver == 1) return;  // a finished game has its result
  if (g.Flow.GameStarted != 1 || g.Flow.BestScore > 0) {
    h.message(Icon::Exclamation, "Draw Offer", "Offer rejected... Play on!");
    return;
  }
  UpdateRating(g, 0.5);
  h.message(Icon::Exclamation, "Congratulations", "OK... It's a draw!" + g.Rating.RatingMessage);
  g.Flow.RecordedResult.clear();  // the players decided it now
  SetGameResult(g, 2);
  g.Flow.GameOver = 1;
  ShowStatus(g, "It's a draw!");
  DisableEndOfGameCommands(g);
}

namespace {

// The colour of the side that resigns: the user's, told by the side labels;
// the side to move when they name the user on both sides or on neither.
int ResigningSide(const GameState& g) {
  const bool white = UserPlaysColour(g, "white") == 1, black = UserPlaysColour(g, "black") == 1;
  if (white != black) return white ? 1 : -1;
  return g.P.SideToMove;
}

}  // namespace

void ResignGame(GameState& g) {
  // A finished game is neither resigned nor rated again.
  if (g.Flow.GameOver == 1) return;
  UpdateRating(g, 0.0);
  // The winner named as the players are: "Computer" beside the computer's
  // side, a player's name, or the colour where both sides are named alike.
  const int winner = -ResigningSide(g);
  const std::string text = WinnerText(g, winner, winner);
  g.host->message(Icon::Exclamation, "Congratulations", "OK... " + text + g.Rating.RatingMessage);
  g.Flow.GameOver = 1;
  g.Flow.RecordedResult.clear();  // the players decided it now
  SetWinResult(g, winner);
  ShowStatus(g, text);
  DisableEndOfGameCommands(g);
}

}  // namespace m8
