#include "core/engine/lineoutcome.h"

#include <optional>
#include <string>

#include "core/engine/searchnode.h"
#include "core/rules/movegen.h"
#include "core/rules/notation.h"

namespace m8 {

namespace {

// The material from the view of the side to move at the current ply.
int MaterialOfMover(const PositionState& g) {
  const int m = g.P.MaterialBalance[g.P.Ply];
  return g.Rules.AntiMode != 0 ? -m : m;
}

bool Fits(const MoveRecord& m, const PVEntry& e) {
  return m.From == e.From && m.To == e.To && m.IsCapture() == (e.Kind % 10 == 1);
}

// The same move: its squares and the pieces it takes.
bool SameMove(const MoveRecord& a, const MoveRecord& b) {
  return a.From == b.From && a.To == b.To && a.IsCapture() == b.IsCapture() && SameCapturedPieces(a, b);
}

// The side to move has no legal move: +1 when that wins it the game (the
// losing game), 0 when the rules call it a draw (NoLegalDraw, with pieces
// left), else -1.
int StuckResult(const PositionState& g) {
  if (g.Rules.AntiMode != 0) return 1;
  if (g.Rules.NoLegalDraw != 0) {
    for (int cell = 21; cell <= 98; ++cell) {
      const int v = g.board[cell];
      if (v != kOffBoard && v * g.P.SideToMove > 0) return 0;
    }
  }
  return -1;
}

// Where a line ends, from the view of the side to move at a ply: its
// material and whether the game is over (+1 won, -1 lost, 0 not over).
struct End {
  int material = 0;
  int result = 0;
  End Turned() const { return {-material, -result}; }
  bool Beats(const End& other) const {
    return result != other.result ? result > other.result : material > other.material;
  }
};

// The positions the captures after a line may visit before it is left
// unweighed: captures take a piece each and soon end, but a board full of
// kings that can take in many ways must not hold the program up.
constexpr int kPositionBudget = 20000;

// Where `rest` and the captures after it end, from the view of the side to
// move; none when a move of `rest` is not legal or the budget of positions
// ran out. `moves` gets the moves played, `texts` their texts.
std::optional<End> PlayOut(PositionState& g, std::span<const PVEntry> rest, const MoveRecord* first,
                           std::vector<PVEntry>& moves, std::vector<std::string>& texts, int& budget) {
  PlyState& P = g.P;
  if (--budget < 0) return std::nullopt;
  const End here{MaterialOfMover(g), 0};
  const bool inLine = !rest.empty() && rest.front().From != 0;
  if (P.Ply >= kMaxPly || !GenerateLegalMoves(g)) {
    if (inLine) return std::nullopt;
    return here;
  }
  if (P.PlyStart[P.Ply] == P.PlyStart[P.Ply + 1]) {
    if (inLine) return std::nullopt;
    return End{here.material, StuckResult(g)};
  }
  std::optional<End> best;
  bool quietMove = false;
  for (int i = P.PlyStart[P.Ply]; i < P.PlyStart[P.Ply + 1]; ++i) {
    const MoveRecord m = P.MoveList[i];
    const bool fits = inLine && Fits(m, rest.front()) && (!first || SameMove(m, *first));
    if (inLine ? !fits : !m.IsCapture()) {
      quietMove = quietMove || !m.IsCapture();
      continue;
    }
    if (!MakeMove(g, i)) continue;
    std::vector<PVEntry> after;
    std::vector<std::string> afterTexts;
    const std::optional<End> v = PlayOut(g, inLine ? rest.subspan(1) : rest, nullptr, after, afterTexts, budget);
    UnmakeMove(g, i);
    if (budget < 0) return std::nullopt;
    if (!v || (best && !v->Turned().Beats(*best))) continue;
    best = v->Turned();
    moves.assign(1, LineEntry(m));
    moves.insert(moves.end(), after.begin(), after.end());
    MoveString(g, m);
    texts.assign(1, g.Texts.DisplayMoveText);
    texts.insert(texts.end(), afterTexts.begin(), afterTexts.end());
  }
  if (inLine) return best;
  if (!best || (quietMove && !best->Beats(here))) {
    moves.clear();
    texts.clear();
    return here;
  }
  return best;
}

}  // namespace

LineOutcome PlayOutLine(PositionState& g, std::span<const PVEntry> line, const MoveRecord* first) {
  LineOutcome out;
  const int before = MaterialOfMover(g);
  int budget = kPositionBudget;
  // The texts of the moves are written as the program writes a move; what
  // that leaves in the move texts is put back.
  const MoveTexts texts = g.Texts;
  const std::optional<End> end = PlayOut(g, line, first, out.moves, out.texts, budget);
  g.Texts = texts;
  out.played = end.has_value();
  if (out.played) {
    out.gain = end->material - before;
    out.wins = end->result > 0;
  } else {
    out.moves.clear();
    out.texts.clear();
  }
  return out;
}

}  // namespace m8
