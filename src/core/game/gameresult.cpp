#include "core/game/gameresult.h"

#include <algorithm>

#include "core/clock.h"
#include "core/engine/searchprogress.h"
#include "core/files/resultcode.h"
#include "core/game/announce.h"
#include "core/rules/drawrules.h"
#include "core/rules/movegen.h"
#include "core/rules/setposition.h"

namespace m8 {

void SetGameResult(GameState& g, int mode) {
  std::string& result = g.Flow.GameResult;
  if (!g.Flow.RecordedResult.empty()) {
    result = g.Flow.RecordedResult;
    return;
  }
  result.clear();
  if (mode == 2) {
    result = "1/2-1/2";
    return;
  }
  int white = 0, black = 0;
  for (int row = 9; row >= 2; --row)
    for (int col = 1; col <= 8; ++col) {
      const int v = g.board[10 * row + col];
      if (v == kOffBoard) continue;
      if (v > 0) ++white;
      if (v < 0) ++black;
    }
  // The side left without pieces has lost; with none on either side there is
  // no game, and nobody has won it.
  if (white == 0 && black == 0) return;
  int winner = 0;
  if (white == 0) winner = -1;
  if (black == 0) winner = 1;
  if (winner == 0) {
    // The side to move without a legal move has lost.
    GenerateLegalMoves(g);
    const int ply = std::clamp(g.P.Ply, 0, kMaxPly);
    if (g.P.PlyStart[ply + 1] == g.P.PlyStart[ply]) winner = -g.P.SideToMove;
  }
  if (winner == 0) return;
  if (g.Rules.AntiMode == 1) winner = -winner;
  result = ResultCode(winner, FirstNumberColour(g));
}

void SetWinResult(GameState& g, int winnerSide) {
  if (!g.Flow.RecordedResult.empty()) {
    g.Flow.GameResult = g.Flow.RecordedResult;
    return;
  }
  g.Flow.GameResult = ResultCode(winnerSide, FirstNumberColour(g));
}

std::optional<int> ResultOutcome(const GameState& g, std::string_view result) {
  return ResultWinner(result, FirstNumberColour(g));
}

std::string OutcomeText(int outcome) {
  if (outcome == 0) return "It's a draw!";
  return outcome == 1 ? "White wins!" : "Black wins!";
}

void EndGameDecidedBeforeSearch(GameState& g, const DriverRun& run) {
  if (run.winner == 0) {
    if (run.drawReason != kNoDraw) g.Draw.DrawReason = run.drawReason;
    SetGameResult(g, 2);
  } else {
    SetWinResult(g, run.winner);  // the rule decides, whatever pieces and moves are left
  }
  g.Flow.GameOver = 1;
  if (run.winner != 0) Pause(*g.host, 0.5);
}

void ApplyDriverRun(GameState& g, const DriverRun& run) {
  if (run.searched) {
    ShowStatus(g, "");
    if (run.bestScore) g.Flow.BestScore = *run.bestScore;
  } else if (run.decided) {
    EndGameDecidedBeforeSearch(g, run);
  }
}

const std::string& PlayerOfColour(const GameState& g, int side) {
  return side == FirstMoverColour(g) ? g.Flow.PlayerName1 : g.Flow.PlayerName2;
}

namespace {

constexpr const char* kComputerName = "Computer";

// The players are told apart by colour only: both sides are the user's or
// the computer's, or the labels beside the board name both sides alike.
bool NamedByColour(const GameState& g) {
  if (g.Opt.PlayMode == 1 || g.Opt.PlayMode == 2) return true;
  return PlayerOfColour(g, 1) == PlayerOfColour(g, -1);
}

// The labels beside the board name the players of a game read from a file
// (neither side is the computer's).
bool NamedByPlayers(const GameState& g) {
  return PlayerOfColour(g, 1) != kComputerName && PlayerOfColour(g, -1) != kComputerName;
}

}  // namespace

bool ComputerIsWinner(const GameState& g, int winnerSide, int computerSide) {
  if (computerSide != 0) return winnerSide == computerSide;
  return PlayerOfColour(g, winnerSide) != g.Opt.UserName;
}

std::string WinnerText(const GameState& g, int winnerSide, int computerSide) {
  if (NamedByColour(g)) return winnerSide == 1 ? "White wins!" : "Black wins!";
  // The name beside the winner's side: "Computer", the user's, or a player's
  // name that the game's file gave.
  if (computerSide == 0 || NamedByPlayers(g)) return PlayerOfColour(g, winnerSide) + " wins!";
  return winnerSide == computerSide ? std::string(kComputerName) + " wins!" : g.Opt.UserName + " wins!";
}

std::string EndedGameText(const GameState& g) {
  const std::optional<int> outcome = ResultOutcome(g, g.Flow.GameResult);
  if (outcome && *outcome != 0) return OutcomeText(*outcome);
  return g.Draw.DrawReason != 0 ? DrawAnnouncementText(g.Draw.DrawReason) : std::string("It's a draw!");
}

bool NoPieceOnBoard(GameState& g, const char* command) {
  if (CountMaterial(g.board).total != 0) return false;
  const std::string text = std::string("Neither side has a piece on the board: there is nothing to ") + command + ".";
  ShowStatus(g, text);
  g.host->message(Icon::Exclamation, "Morventa8", text);
  return true;
}

bool EqualKingsOnly(const GameState& g) {
  int white = 0, black = 0;
  for (int row = 2; row <= 9; ++row)
    for (int col = 1; col <= 8; ++col) {
      const int v = g.board[10 * row + col];
      if (v == 1 || v == -1) return false;
      if (v == 2) white += 2;
      if (v == -2) black += 2;
    }
  return white == black;
}

}  // namespace m8
