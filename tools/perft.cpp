// morventa8-perft [--variant NAME] [--setup DIGITS] [--side w|b] [--generic]
//                 [--divide] DEPTH
// Sets up a new game of the variant (default "American Checkers"), or the
// position of a Setup string (64 digits 0..4) under its rules with the given
// side to move, and prints one line per depth 1..DEPTH: "depth count
// milliseconds". With --divide it first prints the count below each legal
// move at DEPTH. It walks with the generator of the built-in rule set in
// force (GenerateMoves1..4) when there is one, else with GenerateMoves, and
// names it on the error stream; --generic always uses GenerateMoves. --help
// prints what the tool does and exits with 0; a wrong command line gets the
// usage line on the error stream and exit code 2.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/game/toolsetup.h"
#include "core/rules/movegen.h"
#include "core/rules/notation.h"
#include "core/rules/perft.h"
#include "core/state.h"
#include "toolsupport.h"

namespace {

// Messages of the set-up (a bad variant file) go to the error stream.
struct ConsoleHost : m8::Host {
  void message(m8::Icon, std::string_view title, std::string_view text) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

constexpr const char kUsage[] =
    "usage: morventa8-perft [--variant NAME] [--setup DIGITS] [--side w|b] [--generic] [--divide] DEPTH\n";

int Usage() { return m8tools::UsageError(kUsage); }

int Help() {
  return m8tools::PrintHelp(
      kUsage,
      "Counts the positions reached by every sequence of legal moves of length 1\n"
      "to DEPTH from a position (perft), to check the move generator.\n"
      "\n"
      "  DEPTH           the number of plies (moves of either side) to walk, a whole\n"
      "                  number from 1 to 40.\n"
      "  --variant NAME  the rules and start position of the variant NAME: the name\n"
      "                  of a variant file in variants/ without \".ini\" (\"Russian\n"
      "                  Checkers\"); \"American Checkers\" without it.\n"
      "  --setup DIGITS  start from this position instead of the variant's own,\n"
      "                  under the variant's rules. DIGITS is 64 digits, one per\n"
      "                  square from a1 to h1, then a2 to h2, up to h8: 0 empty,\n"
      "                  1 white man, 2 black man, 3 white king, 4 black king.\n"
      "                  Pieces may stand only on squares the variant plays on.\n"
      "  --side w|b      the side to move: White or Black; without it, the side\n"
      "                  that moves first in the variant.\n"
      "  --generic       walk with the generator of every variant (GenerateMoves),\n"
      "                  even where a variant has a generator of its own.\n"
      "  --divide        first count, at DEPTH, the positions below each legal\n"
      "                  move of the position.\n"
      "  --help          print this text.\n"
      "\n"
      "Standard error first names the generator used:\n"
      "  generator: NAME\n"
      "    NAME    GenerateMoves1 to GenerateMoves4 for a built-in rule set's own\n"
      "            generator, else GenerateMoves\n"
      "With --divide, one line for each legal move, then their sum:\n"
      "  MOVE COUNT\n"
      "    MOVE    the move as the program writes it (11-15, 15x22; a one-digit\n"
      "            square number has a blank in front)\n"
      "    COUNT   the positions DEPTH plies deep that begin with that move\n"
      "  total COUNT\n"
      "    COUNT   the sum of the counts above\n"
      "Then one line for each depth D from 1 to DEPTH:\n"
      "  D COUNT MILLISECONDS\n"
      "    COUNT         the positions D plies deep\n"
      "    MILLISECONDS  the time that count took\n"
      "\n"
      "Exit status: 0 when every count was printed, 1 when the variant file could\n"
      "not be read, DIGITS is not a position of the variant, DEPTH is out of range,\n"
      "the move generator failed or the output could not all be written (the reason\n"
      "on standard error), 2 for a wrong command line.\n");
}

constexpr m8tools::NumberOption kDepth{"DEPTH", "a whole number", 1, m8::kMaxPly, true};

// The tool itself (see RunTool).
int Run(int argc, char** argv) {
  std::string variant = "American Checkers";
  bool divide = false;
  std::string setup;
  int side = 0;  // 0: the variant's starting side
  auto which = m8::PerftGenerator::ForRuleSet;
  int depth = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") return Help();
    if (a == "--variant" && i + 1 < argc) {
      variant = argv[++i];
    } else if (a == "--divide") {
      divide = true;
    } else if (a == "--generic") {
      which = m8::PerftGenerator::Generic;
    } else if (a == "--setup" && i + 1 < argc) {
      setup = argv[++i];
    } else if (a == "--side" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v != "w" && v != "b") return Usage();
      side = v == "w" ? 1 : -1;
    } else if (m8tools::LooksLikeNumber(a) && depth < 0) {
      const auto n = m8tools::ReadNumber("morventa8-perft", kDepth, a);
      if (!n) return 1;
      depth = static_cast<int>(*n);
    } else {
      return Usage();
    }
  }
  if (depth < 0) return Usage();

  auto g = std::make_unique<m8::GameState>();
  ConsoleHost host;
  g->host = &host;
  g->ProgramFolder = m8tools::ProgramFolder(argv[0]);
  std::string error;
  if (!m8::SetupVariantStart(*g, variant, &error)) {
    std::fprintf(stderr, "morventa8-perft: %s\n", error.c_str());
    return 1;
  }
  if (!setup.empty() || side != 0) {
    if (setup.empty()) setup = m8::BoardToSetupString(g->board);
    if (side == 0) side = g->P.SideToMove;
    if (!m8::SetupPerftPosition(*g, setup, side, &error)) {
      std::fprintf(stderr, "morventa8-perft: %s\n", error.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "generator: %s\n", m8::PerftGeneratorName(*g, which).c_str());
  if (divide) {
    std::vector<std::pair<std::string, uint64_t>> rows;
    if (!m8::PerftDivide(*g, depth, rows, which)) {
      std::fprintf(stderr, "morventa8-perft: %s\n",
                   m8::MoveGenErrorText(static_cast<m8::MoveGenError>(g->P.GenError)).c_str());
      return 1;
    }
    uint64_t total = 0;
    for (const auto& [text, n] : rows) {
      std::printf("%s %llu\n", text.c_str(), static_cast<unsigned long long>(n));
      total += n;
    }
    std::printf("total %llu\n", static_cast<unsigned long long>(total));
  }
  for (int d = 1; d <= depth; ++d) {
    uint64_t n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = m8::Perft(*g, d, n, which);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      std::fprintf(stderr, "morventa8-perft: depth %d: %s\n", d,
                   m8::MoveGenErrorText(static_cast<m8::MoveGenError>(g->P.GenError)).c_str());
      return 1;
    }
    std::printf("%d %llu %lld\n", d, static_cast<unsigned long long>(n), static_cast<long long>(ms));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return m8tools::RunTool(Run, "morventa8-perft", argc, argv); }
