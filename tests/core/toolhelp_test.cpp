// --help of the command-line tools: the usage and what each option and each
// line of output means, on standard output with exit code 0; a wrong command
// line still gets the usage on standard error with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

ToolRun RunTool(const std::string& tool, const std::string& arguments) {
  ToolRun r;
  const std::string path = std::string(M8_BIN_DIR) + "/" + tool;
  EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing beside the tests";
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("m8-toolhelp-" + std::to_string(getpid()) + "-" + tool + ".err");
  FILE* pipe = popen((path + " " + arguments + " 2>" + errors.string()).c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
  const int status = pclose(pipe);
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  r.err = text.str();
  std::filesystem::remove(errors);
  return r;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The words of a usage line that begin with "--": its options.
std::vector<std::string> OptionsOf(const std::string& usage) {
  std::vector<std::string> options;
  std::string word;
  for (char ch : usage + " ") {
    if (ch == ' ' || ch == '[' || ch == ']' || ch == '(' || ch == ')' || ch == '|') {
      if (word.rfind("--", 0) == 0) options.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return options;
}

TEST(ToolHelp, EveryToolExplainsItselfOnStandardOutput) {
  const struct {
    const char* tool;
    const char* usage;
    std::vector<std::string> said;  // besides a line for each option
  } cases[] = {
      {"morventa8-perft",
       "usage: morventa8-perft [--variant NAME] [--setup DIGITS] [--side w|b] [--generic] [--divide] DEPTH",
       {"  DEPTH ", "  --variant NAME", "variants/", "  --setup DIGITS", "a1", "h8", "4 black king", "  --side w|b",
        "generator: NAME", "MOVE COUNT", "total COUNT", "D COUNT MILLISECONDS", "Exit status", "standard error"}},
      {"morventa8-analyse",
       "usage: morventa8-analyse [--variant NAME] [--setup DIGITS --side w|b] (--depth N | --time SECONDS)",
       {"  --depth N", "  --time SECONDS", "  --variant NAME", "variants/", "  --setup DIGITS", "a1", "h8",
        "4 black king", "  --side w|b", "DEPTH SCORE BEST NODES MILLISECONDS MAINLINE",
        "the engine expects, from the best move", "a man counts",
        "bestmove MOVE score S depth D nodes N ms T after DIGITS", "bestmove none", "Exit status"}},
      // A result's first number: the colour the file records, else the
      // variant's first mover.
      {"morventa8-pdn", "usage: morventa8-pdn [--variant NAME] [--tags] FILE",
       {"  --variant NAME", "Exit status", "the colour the game's tags record", "GameType",
        "FirstNumberColour tag", "Where they record none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    // --help wherever it stands, also after other options.
    for (const char* arguments : {"--help", "--variant \"Russian Checkers\" --help"}) {
      SCOPED_TRACE(arguments);
      const ToolRun r = RunTool(c.tool, arguments);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(FirstLine(r.out), c.usage);
      for (const std::string& option : OptionsOf(c.usage)) {
        EXPECT_NE(r.out.find("\n  " + option), std::string::npos) << option << " is not explained in\n" << r.out;
      }
      for (const std::string& said : c.said)
        EXPECT_NE(r.out.find(said), std::string::npos) << "\"" << said << "\" not in\n" << r.out;
    }
    // A wrong command line: the usage on standard error, nothing else.
    const ToolRun wrong = RunTool(c.tool, "--no-such-option");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, std::string(c.usage) + "\n");
  }
}

}  // namespace
