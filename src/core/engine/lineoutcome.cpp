#include "core/engine/lineoutcome.h"

#include <optional>

#include "core/engine/searchnode.h"
#include "core/rules/movegen.h"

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

// The positions the captures after a line may visit before it is left
// unweighed: captures take a piece each and soon end, but a board full of
// kings that can take in many ways must not hold the program up.
constexpr int kPositionBudget = 20000;

// The material where `rest` and the captures after it end, from the view of
// the side to move; none when a move of `rest` is not legal or the budget of
// positions ran out. `moves` gets the moves played.
std::optional<int> PlayOut(PositionState& g, std::span<const PVEntry> rest, std::vector<PVEntry>& moves,
                           int& budget) {
  PlyState& P = g.P;
  if (--budget < 0) return std::nullopt;
  const int here = MaterialOfMover(g);
  const bool inLine = !rest.empty() && rest.front().From != 0;
  if (P.Ply >= kMaxPly || !GenerateLegalMoves(g)) {
    if (inLine) return std::nullopt;
    return here;
  }
  std::optional<int> best;
  bool quietMove = false;
  for (int i = P.PlyStart[P.Ply]; i < P.PlyStart[P.Ply + 1]; ++i) {
    const MoveRecord m = P.MoveList[i];
    if (inLine ? !Fits(m, rest.front()) : !m.IsCapture()) {
      quietMove = quietMove || !m.IsCapture();
      continue;
    }
    if (!MakeMove(g, i)) continue;
    std::vector<PVEntry> after;
    const std::optional<int> v = PlayOut(g, inLine ? rest.subspan(1) : rest, after, budget);
    UnmakeMove(g, i);
    if (budget < 0) return std::nullopt;
    if (!v || (best && -*v <= *best)) continue;
    best = -*v;
    moves.assign(1, LineEntry(m));
    moves.insert(moves.end(), after.begin(), after.end());
  }
  if (inLine) return best;
  if (!best || (quietMove && here >= *best)) {
    moves.clear();
    return here;
  }
  return best;
}

}  // namespace

LineOutcome PlayOutLine(PositionState& g, std::span<const PVEntry> line) {
  LineOutcome out;
  const int before = MaterialOfMover(g);
  int budget = kPositionBudget;
  const std::optional<int> end = PlayOut(g, line, out.moves, budget);
  out.played = end.has_value();
  if (out.played)
    out.gain = *end - before;
  else
    out.moves.clear();
  return out;
}

}  // namespace m8
