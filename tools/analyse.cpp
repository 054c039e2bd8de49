// morventa8-analyse [--variant NAME] [--setup DIGITS --side w|b]
//                   (--depth N | --time SECONDS)
// Searches a position by iterative deepening with the search node of the
// variant's engine family and prints one line per finished iteration:
//   depth score best nodes milliseconds mainline
// then
//   bestmove MOVE score S depth D nodes N ms T after DIGITS
// where DIGITS is the Setup string of the position after the best move. A
// side without a move prints "bestmove none" with the score of the game's
// result for it: -32000 lost, 32000 won, 0 drawn. --help prints what the
// tool does and exits with 0; a wrong command line gets the usage line on the
// error stream and exit code 2.
#include <cstdio>
#include <memory>
#include <string>

#include "core/engine/searchsetup.h"
#include "core/engine/evaluate.h"
#include "core/engine/mainline.h"
#include "core/engine/rootsearch.h"
#include "core/game/toolsetup.h"
#include "core/rules/movegen.h"
#include "core/rules/notation.h"
#include "core/state.h"
#include "toolsupport.h"

namespace {

constexpr const char kUsage[] =
    "usage: morventa8-analyse [--variant NAME] [--setup DIGITS --side w|b] (--depth N | --time SECONDS)\n";

int Usage() { return m8tools::UsageError(kUsage); }

int Help() {
  return m8tools::PrintHelp(
      kUsage,
      "Searches a position with the program's engine at full strength, deeper and\n"
      "deeper, and prints what each finished depth found, then the best move.\n"
      "\n"
      "  --depth N         search to N plies (moves of either side), a whole number\n"
      "                    from 1 to 40.\n"
      "  --time SECONDS    search for about SECONDS seconds (0.01 to 86400); the\n"
      "                    first depth is always finished. Give --depth or --time,\n"
      "                    not both.\n"
      "  --variant NAME    the rules and start position of the variant NAME: the\n"
      "                    name of a variant file in variants/ without \".ini\"\n"
      "                    (\"Russian Checkers\"); \"American Checkers\" without it.\n"
      "  --setup DIGITS    search this position instead of the variant's start,\n"
      "                    under the variant's rules; --side must come with it.\n"
      "                    DIGITS is 64 digits, one per square from a1 to h1, then\n"
      "                    a2 to h2, up to h8: 0 empty, 1 white man, 2 black man,\n"
      "                    3 white king, 4 black king. Pieces may stand only on\n"
      "                    squares the variant plays on.\n"
      "  --side w|b        the side to move in DIGITS: White or Black.\n"
      "  --help            print this text.\n"
      "\n"
      "One line for each depth finished:\n"
      "  DEPTH SCORE BEST NODES MILLISECONDS MAINLINE\n"
      "    DEPTH         the depth in plies\n"
      "    SCORE         the best move's score for the side to move: a man counts\n"
      "                  100 and a king 200; above 31000 a win found by force,\n"
      "                  below -31000 a loss\n"
      "    BEST          the best move, as the program writes it (11-15, 15x22)\n"
      "    NODES         the positions searched since the search began\n"
      "    MILLISECONDS  the time since the search began\n"
      "    MAINLINE      the line of play the engine expects, from the best move\n"
      "                  on, the moves separated by blanks\n"
      "Then one last line:\n"
      "  bestmove MOVE score S depth D nodes N ms T after DIGITS\n"
      "    MOVE    the move chosen; S its score, D the last depth finished, N the\n"
      "            positions searched and T the milliseconds taken in all\n"
      "    DIGITS  the position after MOVE, written as --setup takes it\n"
      "or, when the side to move has no move:\n"
      "  bestmove none score S depth 0 nodes 0 ms 0 after DIGITS\n"
      "    S       the result for the side to move: -32000 lost, 32000 won (where\n"
      "            having no move wins), 0 drawn\n"
      "    DIGITS  the position itself\n"
      "\n"
      "Exit status: 0 when the search ended, 1 when the variant file could not be\n"
      "read, DIGITS is not a position of the variant, N or SECONDS is out of range\n"
      "or the output could not all be written (the reason on standard error), 2 for\n"
      "a wrong command line.\n");
}

constexpr m8tools::NumberOption kDepth{"--depth", "a whole number", 1, m8::kMaxPly, true};
// At least one iteration is searched whatever the time; a day is more than
// any analysis is given.
constexpr m8tools::NumberOption kTime{"--time", "a number of seconds", 0.01, 86400, false};

// The tool itself (see RunTool).
int Run(int argc, char** argv) {
  std::string variant = "American Checkers";
  std::string setup, side;
  int depth = 0;
  double seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--help") return Help();
    if (a == "--variant" && hasValue) {
      variant = argv[++i];
    } else if (a == "--setup" && hasValue) {
      setup = argv[++i];
    } else if (a == "--side" && hasValue) {
      side = argv[++i];
    } else if ((a == "--depth" || a == "--time") && hasValue && m8tools::LooksLikeNumber(argv[i + 1])) {
      const bool isDepth = a == "--depth";
      const auto n = m8tools::ReadNumber("morventa8-analyse", isDepth ? kDepth : kTime, argv[++i]);
      if (!n) return 1;
      if (isDepth)
        depth = static_cast<int>(*n);
      else
        seconds = *n;
    } else {
      return Usage();
    }
  }
  if ((depth > 0) == (seconds > 0)) return Usage();
  if (!setup.empty() && side != "w" && side != "b") return Usage();
  if (setup.empty() && !side.empty()) return Usage();

  auto g = std::make_unique<m8::GameState>();
  g->ProgramFolder = m8tools::ProgramFolder(argv[0]);
  std::string error;
  if (!m8::SetupAnalysisPosition(*g, variant, setup, side == "w" ? 1 : -1, &error)) {
    std::fprintf(stderr, "morventa8-analyse: %s\n", error.c_str());
    return 1;
  }

  m8::PrepareFullStrengthSearch(*g);
  g->Opt.ShowCalculation = 1;

  m8::RootSearchParams params;
  params.member = m8::ChooseFullNode(*g);
  params.depthLimit = depth > 0 ? depth : 20;
  params.timeLimitSeconds = seconds;
  m8::RootSearchHooks hooks;
  std::string best, mainLine;
  hooks.newBest = [&](int, int index, int) {
    m8::MoveString(*g, index);
    best = g->Texts.DisplayMoveText;
    m8::ShowMainLine(*g);
    mainLine = g->Log.MainLineText;
  };
  hooks.iterationDone = [&](const m8::RootIteration& it) {
    std::printf("%d %d %s %llu %lld %s\n", it.depth, it.score, best.c_str(),
                static_cast<unsigned long long>(it.nodes), static_cast<long long>(it.seconds * 1000),
                mainLine.c_str());
    std::fflush(stdout);
  };
  const m8::RootSearchResult r = m8::SearchRoot(*g, params, hooks);
  if (!r.hasMove) {
    // The side to move has no move: it has lost, won (the losing game) or
    // drawn (a variant where no move with pieces left is a draw).
    m8::Evaluate(*g, -m8::kInfinity, m8::kInfinity, g->P.SideToMove);
    const int score = g->Eval.NoLegalDrawFlag == 1 ? 0 : g->Rules.AntiMode == 1 ? m8::kInfinity : -m8::kInfinity;
    std::printf("bestmove none score %d depth 0 nodes 0 ms 0 after %s\n", score,
                m8::BoardToSetupString(g->board).c_str());
    return 0;
  }
  m8::MoveString(*g, 0);
  const std::string move = g->Texts.DisplayMoveText;
  m8::MakeMove(*g, 0);
  std::printf("bestmove %s score %d depth %d nodes %llu ms %lld after %s\n", move.c_str(), r.score,
              r.depth, static_cast<unsigned long long>(r.nodes),
              static_cast<long long>(r.seconds * 1000), m8::BoardToSetupString(g->board).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return m8tools::RunTool(Run, "morventa8-analyse", argc, argv); }
