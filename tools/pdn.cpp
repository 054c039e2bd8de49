// morventa8-pdn [--variant NAME] [--tags] FILE
// Reads every game of a PDN file as the program's loader does (with "Open
// as" NAME when given, else under each game's own tags), replays its main
// line and prints one line per game:
//   game N ok plies P result R setup DIGITS side w|b
// where R is the game's result code, its first number in the colour the
// game's tags record (else the first mover of the variant it is read as),
// DIGITS is the final position as the 64-digit Setup string that
// morventa8-perft --setup takes and the side is the side to move, or
//   game N refused line L: MESSAGE
// With --tags the first line is "encoding NAME", the encoding the file was
// read in ("encoding mixed" when its games were read in different ones,
// each game's then given as "  encoding NAME" under its line), and under each
// game's line every tag of the game follows as '  [Name "Value"]', in UTF-8.
// The exit status is 0 when the file could be read (whatever its games
// hold), 1 when it or the variant NAME could not or the output could not all
// be written, 2 for a wrong command line. --help prints what the tool does
// and exits with 0.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/fileio.h"
#include "core/files/pdn.h"
#include "core/game/gameloader.h"
#include "core/game/gamesetup.h"
#include "core/game/toolsetup.h"
#include "core/rules/notation.h"
#include "core/state.h"
#include "toolsupport.h"

namespace {

// Keeps the last message the loader gives.
struct QuietHost : m8::Host {
  void message(m8::Icon, std::string_view, std::string_view text) override { last = std::string(text); }
  std::string last;
};

// A message on one line: its line breaks become blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

constexpr const char kUsage[] = "usage: morventa8-pdn [--variant NAME] [--tags] FILE\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "Reads every game of the PDN file FILE as the program's Open command does,\n"
      "replays its main line and prints one line per game.\n"
      "\n"
      "  --variant NAME  open every game as the variant NAME, as \"Open as\" does:\n"
      "                  the name of a variant file in variants/ without \".ini\"\n"
      "                  (\"Russian Checkers\"); without it each game's own tags\n"
      "                  choose. A variant file that cannot be read stops the tool.\n"
      "  --tags          first print \"encoding NAME\", the encoding the file was\n"
      "                  read in (\"mixed\" when its games differ; each game's then\n"
      "                  follows its line as \"  encoding NAME\"), and under each\n"
      "                  game's line its tags as '  [Name \"Value\"]', in UTF-8.\n"
      "  --help          print this text.\n"
      "\n"
      "A game read and replayed:\n"
      "  game N ok plies P result R setup DIGITS side w|b\n"
      "    N       the game's number in the file, from 1\n"
      "    P       the plies of its main line replayed\n"
      "    R       its result as a PDN Result tag gives it: 1-0, 0-1, 1/2-1/2, or\n"
      "            a code of the two-point scoring (2-0, 1-1, ...). It is the\n"
      "            result its Result tag records (a result in words, \"White\n"
      "            wins\", given as the code of that colour's win), else the one\n"
      "            the variant's rules give its last position, else *. The first\n"
      "            number belongs to the colour the game's tags record for it:\n"
      "            the colour its FirstNumberColour tag (W or B) names, else the\n"
      "            colour of its GameType (\"25,W,8,8,A0,0\").\n"
      "            Where they record none, it belongs to the colour that moves\n"
      "            first in the start position of the variant the game is read\n"
      "            as (Black in American Checkers, White in Russian Checkers),\n"
      "            whichever side is to move in the game's set-up\n"
      "    DIGITS  the position after its last move, one digit per square from a1\n"
      "            to h1, then a2 to h2, up to h8: 0 empty, 1 white man, 2 black\n"
      "            man, 3 white king, 4 black king (morventa8-perft --setup takes it)\n"
      "    w|b     the side to move there: White or Black\n"
      "A game refused:\n"
      "  game N refused line L: MESSAGE\n"
      "    L       the line of the file the refusal is about; MESSAGE what is wrong\n"
      "\n"
      "Exit status: 0 when the file was read (whatever its games hold), 1 when the\n"
      "file or the variant file could not be read or the output could not all be\n"
      "written (the reason on standard error), 2 for a wrong command line.\n",
      stdout);
  return 0;
}

// The tool itself (see RunTool).
int Run(int argc, char** argv) {
  std::string variant, path;
  bool tags = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") return Help();
    if (a == "--variant" && i + 1 < argc && variant.empty()) {
      variant = argv[++i];
    } else if (a == "--tags" && !tags) {
      tags = true;
    } else if (path.empty() && !a.empty() && (a[0] != '-' || a == "-")) {
      path = a;
    } else {
      return Usage();
    }
  }
  if (path.empty()) return Usage();

  auto g = std::make_unique<m8::GameState>();
  QuietHost host;
  g->host = &host;
  g->ProgramFolder = m8tools::ProgramFolder(argv[0]);
  m8::InitGame(*g);
  // The variant every game is opened as must be one the program can read:
  // without it, not one game could be.
  if (!variant.empty()) {
    auto probe = std::make_unique<m8::GameState>();
    probe->host = &host;
    probe->ProgramFolder = g->ProgramFolder;
    std::string error;
    if (!m8::SetupVariantStart(*probe, variant, &error)) {
      std::fprintf(stderr, "morventa8-pdn: %s\n", OneLine(error).c_str());
      return 1;
    }
  }

  const std::string title = std::filesystem::path(path).filename().string();
  const m8::FileRead read = m8::ReadFileChecked(path, m8::kMaxGameFileBytes);
  if (read.status != m8::ReadStatus::Ok) {
    std::fprintf(stderr, "morventa8-pdn: %s\n", m8::GameFileReadText(read, path).c_str());
    return 1;
  }
  const std::string* bytes = &read.bytes;
  m8::PdnFile file;
  m8::FileProblem problem;
  if (!m8::ReadPdnFile(*bytes, title, file, problem)) {
    std::fprintf(stderr, "morventa8-pdn: %s\n", OneLine(problem.text).c_str());
    return 1;
  }
  const m8::ForeignText reading = m8::ReadPdnText(*bytes);
  const bool mixed = reading.Mixed();
  if (tags) {
    const m8::TextReading& first = reading.parts.empty() ? m8::TextReading{} : reading.parts.front().reading;
    const auto shown = std::find_if(reading.parts.begin(), reading.parts.end(), [](const auto& p) { return !p.plain; });
    const std::string name(m8::ReadingName(shown == reading.parts.end() ? first : shown->reading));
    std::printf("encoding %s\n", mixed ? "mixed" : name.c_str());
  }
  for (int n = 1; n <= static_cast<int>(file.games.size()); ++n) {
    host.last.clear();
    int line = 0;
    if (!m8::LoadPdnGame(*g, file, n, variant, title, &line)) {
      std::printf("game %d refused line %d: %s\n", n, line, OneLine(host.last).c_str());
    } else {
      const std::string result = m8::PdnStandardResult(g->Flow.GameResult, m8::FirstNumberColour(*g));
      std::printf("game %d ok plies %d result %s setup %s side %s\n", n, g->Game.GameLength, result.c_str(),
                  m8::BoardToSetupString(g->board).c_str(), g->P.SideToMove == 1 ? "w" : "b");
    }
    if (!tags) continue;
    const m8::PdnGame& game = file.games[static_cast<size_t>(n - 1)];
    if (mixed) std::printf("  encoding %s\n", game.encoding.c_str());
    for (const auto& [name, value] : game.tagList) std::printf("  %s\n", m8::PdnTagLine(name, value).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return m8tools::RunTool(Run, "morventa8-pdn", argc, argv); }
