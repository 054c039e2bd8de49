// The quick searches' signature: the hint, the hint's problem probe and the
// ply value search of one position, each over a fixed set of positions of
// several variants, with what each one tells and the nodes it visits. Also
// the same searches stopped by the user at a fixed node, so that what a stop
// leaves behind is pinned as well. Any change to the quick root loop, the
// quick nodes or the evaluation moves these texts; when such a change is
// meant, the table is updated with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/problemprobe.h"
#include "core/engine/plyvaluesearch.h"
#include "core/game/hint.h"
#include "core/game/plyvaluecommand.h"
#include "core/game/toolsetup.h"
#include "core/numtext.h"
#include "core/rules/drawrules.h"
#include "core/rules/movegen.h"
#include "core/state.h"

namespace m8 {
namespace {

// Records the messages and presses Cancel at a chosen node (the nodes pump
// the events once each).
class StopHost : public Host {
 public:
  GameState* g = nullptr;
  long pumps = 0;
  long stopAt = -1;
  std::vector<std::string> messages;
  void pump() override {
    if (++pumps == stopAt) g->P.StopRequest = 1;
  }
  // The noise the hint adds to the evaluation draws from a generator seeded
  // with this clock.
  double secondsSinceMidnight() override { return 1000.0; }
  void message(Icon, std::string_view title, std::string_view text) override {
    messages.push_back(std::string(title) + "|" + std::string(text));
  }
};

enum class Caller { Hint, ProblemProbe, PlyValue, PlyValueTable };

struct Position {
  const char* variant;
  const char* setup;  // empty: the variant's start
  int side;
  int plies;  // depth of the problem probe and the ply value search
  int moves[8] = {};  // played into the game first: from and to cells, 0 ends
};

std::string WithoutLineEnds(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Plays the move from cell `from` to cell `to` into the game as the move path
// records it, so that the draw rules find it in the history.
bool PlayCells(GameState& g, int from, int to) {
  ResetPly(g);
  GenerateLegalMoves(g);
  for (int i = g.P.PlyStart[0]; i < g.P.PlyStart[1]; ++i) {
    const MoveRecord m = g.P.MoveList[i];
    if (m.From != from || m.To != to || !PlayMoveIndex(g, i)) continue;
    const int ply = g.P.GamePly;
    RecordGameMove(g, m);
    g.Game.MaterialBalanceHistory[ply] = g.P.MaterialBalance[g.P.Ply];
    g.Game.BoardMaterialHistory[ply] = g.P.BoardMaterial[g.P.Ply];
    g.Game.GameMoves[ply + 1].From = 0;
    CheckDrawRules(g);
    ResetPly(g);
    return true;
  }
  return false;
}

// Runs one caller on the position and tells what it left.
std::string RunQuick(Caller caller, const Position& p, long stopAt = -1) {
  auto g = std::make_unique<GameState>();
  StopHost host;
  host.g = g.get();
  g->host = &host;
  g->ProgramFolder = M8_BIN_DIR;
  std::string error;
  if (!SetupAnalysisPosition(*g, p.variant, p.setup, p.side, &error)) return "setup: " + error;
  for (int k = 0; k + 1 < 8 && p.moves[k] != 0; k += 2)
    if (!PlayCells(*g, p.moves[k], p.moves[k + 1])) return "no move " + std::to_string(p.moves[k]);
  g->Opt.ShowCalculation = 1;
  host.stopAt = stopAt;
  const uint64_t before = g->Search.Nodes;
  std::string out;
  switch (caller) {
    case Caller::Hint: {
      ShowHint(*g);
      for (const std::string& m : host.messages) out += m + " ";
      break;
    }
    case Caller::ProblemProbe: {
      g->PlyValue.PlyValuePlies = p.plies;
      ComputeHint(*g, 1000);
      out = "best=" + g->Texts.DisplayMoveText + " problem=" + g->Driver.ProblemText +
            " out=" + g->Search.EngineOutputText + " ";
      break;
    }
    case Caller::PlyValue: {
      PlyValueState& pv = g->PlyValue;
      pv.PlyValuePlies = p.plies;
      pv.PlyValues.assign(1, std::vector<int32_t>(p.plies + 1, 0));
      pv.PlyValueDiff.assign(1, 0);
      pv.PlyValueTime.assign(1, 0);
      pv.PlyValueLines.assign(1, "");
      pv.PlyValueMarks.assign(1, 0);
      PlyValueSearchOne(*g, 0);
      out = "values=";
      for (int d = 1; d <= p.plies; ++d) out += std::to_string(pv.PlyValues[0][d]) + ",";
      out += " diff=" + SignedText(pv.PlyValueDiff[0]) + " mark=" + SignedText(pv.PlyValueMarks[0]) +
             " line=" + pv.PlyValueLines[0] + " out=" + g->Search.PlyValueOutputText + " ";
      break;
    }
    case Caller::PlyValueTable: {
      // Every row in the order searched: its move, values, difference and
      // mark (not its seconds).
      g->Opt.PlyValueDepth = p.plies;
      BuildPlyValueTable(*g);
      const PlyValueState& pv = g->PlyValue;
      for (size_t r = 0; r < pv.PlyValuesSaved.size(); ++r) {
        out += pv.PlyValueMovesSaved[r] + "=";
        for (int d = 1; d <= p.plies; ++d) out += std::to_string(pv.PlyValuesSaved[r][d]) + ",";
        out += SignedText(pv.PlyValueDiffSaved[r]) + (pv.PlyValueMarksSaved[r] != 0 ? " x " : " ");
      }
      out += g->Search.PlyValueOutputText + " ";
      break;
    }
  }
  out = WithoutLineEnds(out) + "nodes=" + std::to_string(g->Search.Nodes - before);
  if (g->P.SearchAborted != 0) out += " aborted";
  return out;
}

// clang-format off
const Position kAmericanStart{"American Checkers", "", -1, 5};
const Position kAmericanMiddle{"American Checkers", "1010101001010101101010000000000000100020020202022020202002020202", -1, 4};
// One legal move, a capture that leaves Black without a piece.
const Position kAmericanLastCapture{"American Checkers", "0000000000000000001000000002000000000000000000000000000000000000", 1, 3};
const Position kRussianMiddle{"Russian Checkers", "0010101001010001101000100101000000002000000202022020202002020200", -1, 4};
const Position kItalianStart{"Italian Checkers", "", 1, 4};
const Position kPoolStart{"Pool Checkers", "", 1, 4};
const Position kTurkishStart{"Turkish Checkers", "", 1, 3};
const Position kThaiStart{"Thai Checkers", "", 1, 4};
const Position kAntiStart{"Anti Checkers", "", -1, 4};
const Position kGothicStart{"Gothic Checkers", "", 1, 3};
// Two where a later move's second probe does not confirm its first one.
const Position kGothicMiddle{"Gothic Checkers", "0010101001010001101000100101000000002000000202022020202002020200", 1, 3};
const Position kTurkishMiddle{"Turkish Checkers", "0010101001010001101000100101000000002000000202022020202002020200", 1, 3};
// The kings went there and back: a root move that goes there again repeats a
// position of the game, which the draw rules score.
const Position kKingsShuffled{"American Checkers", "1010000000000000000000000300000000000000000004000000000000000202", -1, 3, {76, 65, 52, 41, 65, 76, 41, 52}};

struct SignatureCase {
  const Position* position;
  const char* hint;
  const char* problemProbe;
  const char* plyValue;
};

const SignatureCase kSignature[] = {
    {&kAmericanStart,
     "Hint|Try  9-14 nodes=125",
     "best=11-15 problem=Score: 1   iniScore: 1000   Depth: 5    11-15 22-18 15x22 25x18 8-11 29-25 4-8  out=Score: 1   iniScore: 1000   Depth: 5 nodes=4387",
     "values=3,0,34,0,4, diff= 4 mark= 0 line= 11-15 22-18 15x22 25x18 8-11 29-25 4-8  out=Score: 4   iniScore: 0   Depth: 5 11-15 22-18 15x22 25x18 8-11 29-25 4-8  nodes=3897"},
    {&kAmericanMiddle,
     "Hint|Try 10x17 nodes=96",
     "best=9x18 problem=Score: 173   iniScore: 1000   Depth: 4    9x18 23x14 10x17 21x14 6-10 22-17  out=Score: 173   iniScore: 1000   Depth: 4 nodes=794",
     "values=169,147,169,185, diff= 38 mark= 0 line= 9x18 23x14 10x17 21x14 6-10 22-17 10-15  out=Score: 185   iniScore: 0   Depth: 4 9x18 23x14 10x17 21x14 6-10 22-17 10-15  nodes=457"},
    {&kAmericanLastCapture,
     "Hint|Try 22x15 nodes=3",
     "best=22x15 problem= out=no calculation nodes=6",
     "values=32000,32000,32000, diff= 0 mark= 1 line= 22x15  out=Score: 32000   iniScore: 0   Depth: 3 22x15  nodes=4"},
    {&kRussianMiddle,
     "Hint|Try 12-16 nodes=880",
     "best=12-16 problem=Score: 21   iniScore: 1000   Depth: 4    12-16 17-14 10x17 21x14 16-19  out=Score: 21   iniScore: 1000   Depth: 4 nodes=1556",
     "values=24,22,20,34, diff= 12 mark= 0 line= 12-16 17-14 10x17 21x14 16-19 31-27  out=Score: 34   iniScore: 0   Depth: 4 12-16 17-14 10x17 21x14 16-19 31-27  nodes=1232"},
    {&kItalianStart,
     "Hint|Try 21-18 nodes=132",
     "best=21-18 problem= out=Score:-6   iniScore: 1000   Depth: 4 nodes=1616",
     "values=-4,0,36,0, diff= 0 mark= 0 line= 21-18 12-15 25-21 8-12  out=Score: 0   iniScore: 0   Depth: 4 21-18 12-15 25-21 8-12  nodes=905"},
    {&kPoolStart,
     "Hint|Try  9-14 nodes=1213",
     "best=9-14 problem= out=no calculation nodes=1664",
     "values=6,0,10,0, diff= 0 mark= 0 line= 9-14 24-19 5-9 28-24  out=Score: 0   iniScore: 0   Depth: 4 9-14 24-19 5-9 28-24  nodes=1031"},
    {&kTurkishStart,
     "Hint|Try a3-a4 nodes=303",
     "best=h3-h4 problem= out=Score:-17   iniScore: 1000   Depth: 3 nodes=649",
     "values=-15,-15,0, diff= 15 mark= 0 line= h3-h4 a6-a5  out=Score: 0   iniScore: 0   Depth: 3 h3-h4 a6-a5  nodes=91"},
    {&kThaiStart,
     "Hint|Try 28-24 nodes=1493",
     "best=28-24 problem= out=Score:-3   iniScore: 1000   Depth: 4 nodes=2482",
     "values=-4,0,2,0, diff= 0 mark= 0 line= 28-24 5-9 24-19 9-14  out=Score: 0   iniScore: 0   Depth: 4 28-24 5-9 24-19 9-14  nodes=840"},
    {&kAntiStart,
     "Hint|Try 11-16 nodes=891",
     "best=10-15 problem=Score: 36   iniScore: 1000   Depth: 4    10-15 23-19 9-13 19x10 7x14 26-23  out=Score: 36   iniScore: 1000   Depth: 4 nodes=2077",
     "values=30,0,22,52, diff= 52 mark= 0 line= 11-16 24-20 9-13 20x11 7x16 27-24  out=Score: 52   iniScore: 0   Depth: 4 11-16 24-20 9-13 20x11 7x16 27-24  nodes=1189"},
    {&kGothicStart,
     "Hint|Try g2-f3 nodes=1574",
     "best=h2-g3 problem= out=Score:-11   iniScore: 1000   Depth: 3 nodes=5355",
     "values=-10,-10,0, diff= 10 mark= 0 line= h2-g3 a7-b6  out=Score: 0   iniScore: 0   Depth: 3 h2-g3 a7-b6  nodes=554"},
    {&kGothicMiddle,
     "Hint|Try d4-c4 nodes=7925",
     "best=d4-c4 problem= out=Score: 57   iniScore: 1000   Depth: 3 nodes=12678",
     "values=57,57,16, diff=-41 mark= 0 line= d4-c4 h6-g6  out=Score: 16   iniScore: 0   Depth: 3 d4-c4 h6-g6  nodes=1611"},
    {&kKingsShuffled,
     "Hint|Try 11-16 nodes=1391",
     "best=11-7 problem= out=Score: 24   iniScore: 1000   Depth: 3 nodes=844",
     "values=46,35,22, diff=-13 mark= 0 line=21-17 11-7 17-21 4-8  out=Score: 22   iniScore: 0   Depth: 321-17 11-7 17-21 4-8  nodes=200"},
    {&kTurkishMiddle,
     "Hint|Try b2-b3 nodes=6962",
     "best=c3-c4 problem= out=Score: 22   iniScore: 1000   Depth: 3 nodes=7481",
     "values=95,95,22, diff=-73 mark= 0 line= a3-b3 e7-e6  out=Score: 22   iniScore: 0   Depth: 3 a3-b3 e7-e6  nodes=1071"},
};

struct StopCase {
  Caller caller;
  const Position* position;
  long stopAt;  // the node whose events bring the Cancel
  const char* expected;
};

const StopCase kStops[] = {
    {Caller::Hint, &kAmericanMiddle, 1,
     "Hint|Try  9x18 nodes=1 aborted"},
    {Caller::Hint, &kAmericanMiddle, 40,
     "Hint|Try  9x18 nodes=43 aborted"},
    {Caller::Hint, &kRussianMiddle, 300,
     "Hint|Try 12-16 nodes=328 aborted"},
    {Caller::ProblemProbe, &kAmericanMiddle, 1,
     "best=9x18 problem= out=no calculation nodes=12 aborted"},
    {Caller::ProblemProbe, &kAmericanMiddle, 500,
     "best=9x18 problem=Score: 173   iniScore: 1000   Depth: 4    9x18 23x14 10x17 21x14 6-10 22-17  out=Score: 173   iniScore: 1000   Depth: 4 nodes=699 aborted"},
    {Caller::ProblemProbe, &kPoolStart, 1000,
     "best=9-14 problem= out=no calculation nodes=1010 aborted"},
    {Caller::PlyValue, &kAmericanMiddle, 1,
     "values=0,0,0,0, diff= 0 mark= 0 line= out= nodes=1 aborted"},
    {Caller::PlyValue, &kAmericanMiddle, 30,
     "values=169,0,0,0, diff= 0 mark= 1 line= 9x18  out=Score: 169   iniScore: 0   Depth: 4 9x18  nodes=31 aborted"},
    {Caller::PlyValue, &kAmericanMiddle, 300,
     "values=169,147,169,0, diff= 22 mark= 0 line= 9x18 23x14 10x17 21x14 6-10 22-17  out=Score: 169   iniScore: 0   Depth: 4 9x18 23x14 10x17 21x14 6-10 22-17  nodes=306 aborted"},
    {Caller::PlyValue, &kAmericanLastCapture, 2,
     "values=0,0,0, diff= 0 mark= 1 line= out= nodes=2 aborted"},
    {Caller::PlyValue, &kPoolStart, 700,
     "values=6,0,10,0, diff= 10 mark= 0 line= 9-14 24-19 5-9 28-24  out=Score: 0   iniScore: 0   Depth: 4 9-14 24-19 5-9 28-24  nodes=704 aborted"},
    {Caller::PlyValue, &kTurkishStart, 60,
     "values=-15,-15,0, diff= 0 mark= 0 line= h3-h4 a6-a5  out=Score: 0   iniScore: 0   Depth: 3 h3-h4 a6-a5  nodes=64 aborted"},
};
// Deeper tables, on 32 and 64 squares.
const Position kAmericanMiddleDeep{"American Checkers", "1010101001010101101010000000000000100020020202022020202002020202", -1, 7};
const Position kArmenianStart{"Armenian Checkers", "", 1, 5};

struct TableCase {
  const Position* position;
  const char* table;
};

const TableCase kTables[] = {
    {&kAmericanMiddle,
     "9x18=-169,-147,-169,-185,-38 x 10x17=-161,-147,-143,-147, 0 x Done! nodes=1041"},
    {&kAmericanMiddleDeep,
     "9x18=-169,-147,-169,-185,-181,-157,-157,-10 10x17=-161,-147,-143,-147,-159,-157,-157,-10 Done! nodes=26871"},
    {&kArmenianStart,
     "a3-a4=53,53,32,51,34,-19 a3-b4=34,34,15,34,32,-2 b3-a4=106,106,32,51,34,-72 b3-b4=87,87,15,34,32,-55 b3-c4=92,92,19,38,14,-78 c3-b4=72,72,35,54,34,-38 c3-c4=77,77,43,62,38,-39 c3-d4=102,102,70,89,62,-40 d3-c4=62,62,27,46,31,-31 d3-d4=87,87,55,74,46,-41 d3-e4=92,92,62,81,76,-16 e3-d4=72,72,27,46,31,-41 e3-e4=77,77,47,66,34,-43 e3-f4=62,62,34,53,32,-30 f3-e4=62,62,31,50,48,-14 f3-f4=47,47,19,38,2,-45 f3-g4=52,52,26,45,7,-45 g3-f4=32,32,-19,0,2,-30 g3-g4=37,37,0,19,1,-36 g3-h4=52,52,15,34,14,-38 h3-g4=0,0,-19,0,-25,-25 h3-h4=15,15,0,19,-18,-33 Done! nodes=581825"},
    {&kRussianMiddle,
     "15-19=26,32,14,24,-8 10-14=268,272,278,278, 6 x 11-16=451,461,447,445,-16 x 12-16=-18,-20,-34,-34,-14 x 5-9=-22,101,103,75,-26 6-9=8,28,22,50, 22 Done! nodes=5525"},
    {&kTurkishMiddle,
     "c1-b1=40,40,-51,-91 c1-c2=6,6,-85,-91 c1-d1=24,24,-67,-91 e1-d1=18,18,-73,-91 e1-e2=62,62,-29,-91 e1-f1=46,46,-45,-91 g1-f1=57,57,-34,-91 g1-g2=90,90,-1,-91 g1-h1=35,35,-56,-91 b2-a2=62,62,-29,-91 b2-b3=-20,-20,-103,-83 b2-c2=6,6,-77,-83 d2-c2=0,0,-91,-91 d2-d3=26,26,-65,-91 d2-e2=58,58,-33,-91 h2-g2=50,50,-41,-91 h2-h3=60,60,-31,-91 a3-a4=6,6,-85,-91 a3-b3=-22,-22,-105,-83 c3-b3=-12,-12,-75,-63 c3-c4=-22,-22,-85,-63 c3-d3=36,36,-27,-63 g3-f3=68,68,-23,-91 g3-g4=58,58,-33,-91 g3-h3=62,62,-29,-91 b4-a4=50,50,-19,-69 b4-b5=68,68,-1,-69 b4-c4=12,12,-57,-69 d4-c4=-14,-14,-105,-91 d4-d5=123,123,32,-91 x d4-e4=117,117,26,-91 x Done! nodes=29011"},
    {&kGothicMiddle,
     "c1-c2=18,18,-41,-59 c1-b1=52,52,-13,-65 c1-d1=36,36,-29,-65 e1-e2=56,56,-9,-65 e1-f2=63,63,-2,-65 e1-d1=12,12,-47,-59 e1-f1=40,40,-25,-65 g1-f2=87,87,28,-59 g1-g2=84,84,25,-59 g1-f1=51,51,-10,-61 g1-h1=-1,-1,-48,-47 b2-b3=14,14,-71,-85 b2-a2=86,86,27,-59 b2-c2=40,40,-16,-56 d2-d3=52,52,-15,-67 d2-e3=87,87,53,-34 x d2-c2=26,26,-10,-36 d2-e2=84,84,19,-65 h2-h3=56,56,-3,-59 h2-g2=46,46,-13,-59 a3-a4=36,36,61, 25 a3-b3=8,8,7,-1 c3-c4=338,338,277,-61 x c3-b3=316,316,255,-61 x c3-d3=370,370,309,-61 x g3-f4=-10,-10,31, 41 g3-g4=48,48,-1,-49 g3-h4=49,49,-10,-59 g3-f3=58,58,-1,-59 g3-h3=52,52,-7,-59 b4-a5=93,93,43,-50 b4-b5=92,92,58,-34 b4-c5=4,4,45, 41 b4-a4=74,74,24,-50 b4-c4=36,36,-25,-61 d4-c5=23,23,-27,-50 d4-d5=131,131,93,-38 x d4-c4=-16,-16,-76,-60 d4-e4=22,22,63, 41 Done! nodes=55151"},
    {&kAntiStart,
     "9-14=36,163,129,135,-28 x 9-13=0,22,-2,42, 20 10-15=32,4,-6,70, 66 10-14=26,117,100,111,-6 x 11-16=8,-22,0,32, 54 11-15=22,-8,32,32, 40 12-16=26,-16,6,6, 22 Done! nodes=10844"},
    {&kKingsShuffled,
     "11-16=16,0,35, 35 11-15=0,0,41, 41 11-7=-18,-22,25, 47 11-8=-35,5,35, 30 3-8=-5,7,51, 44 3-7=6,-2,35, 37 4-8=-17,-22,25, 47 Done! nodes=1440"},
    {&kThaiStart,
     "25-21=42,24,26,30, 6 25-22=24,6,8,10, 4 26-22=14,10,12,8,-2 26-23=20,20,22,8,-12 27-23=10,12,6,-2,-14 27-24=16,14,16,14, 0 28-24=0,-2,0,-2, 0 Done! nodes=8119"},
};
// clang-format on

std::string Name(const Position& p) { return std::string(p.variant) + " " + p.setup; }

TEST(QuickSearchSignature, HintProblemProbeAndPlyValuesOfFixedPositions) {
  for (const SignatureCase& c : kSignature) {
    SCOPED_TRACE(Name(*c.position));
    EXPECT_EQ(RunQuick(Caller::Hint, *c.position), c.hint);
    EXPECT_EQ(RunQuick(Caller::ProblemProbe, *c.position), c.problemProbe);
    EXPECT_EQ(RunQuick(Caller::PlyValue, *c.position), c.plyValue);
  }
}

// The whole table of each position: every row's values, difference and
// mark, and the nodes of the run.
TEST(QuickSearchSignature, PlyValueTablesOfFixedPositions) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(Name(*c.position));
    EXPECT_EQ(RunQuick(Caller::PlyValueTable, *c.position), c.table);
  }
}

TEST(QuickSearchSignature, AStopLeavesTheSameResults) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(Name(*c.position) + " stop at " + std::to_string(c.stopAt));
    EXPECT_EQ(RunQuick(c.caller, *c.position, c.stopAt), c.expected);
  }
}

}  // namespace
}  // namespace m8
