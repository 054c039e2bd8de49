// A result code gives its first number to the colour that moves first in the
// start position of the game's variant, whichever side is to move in a
// position set up: collections and other programs write and read it so. The
// program reads, announces, saves (both formats) and reads back every result
// by that rule, in every shipped variant.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/files/gamesave.h"
#include "core/files/pdn.h"
#include "core/game/analyzecommand.h"
#include "core/game/gameloader.h"
#include "core/game/firstcolours_fixture.h"
#include "core/game/gameresult.h"
#include "core/game/playmode.h"
#include "core/game/shippedvariants_fixture.h"

namespace m8 {
namespace {

constexpr int kWhite = 1, kBlack = -1, kDraw = 0;

const std::map<std::string, int>& kFirstColour = testing::kShippedFirstColour;

// The code of an outcome in a variant: "1-0" for a win of the colour that
// moves first in its start position.
std::string CodeIn(const std::string& variant, int outcome) {
  if (outcome == kDraw) return "1/2-1/2";
  return outcome == kFirstColour.at(variant) ? "1-0" : "0-1";
}

const char* ColourName(int side) { return side == kWhite ? "White" : side == kBlack ? "Black" : "nobody"; }

// The outcome an end box names, none for a box that names none.
std::optional<int> BoxOutcome(const std::string& text) {
  if (text.rfind("White wins!", 0) == 0) return kWhite;
  if (text.rfind("Black wins!", 0) == 0) return kBlack;
  if (text.rfind("It's a draw!", 0) == 0) return kDraw;
  return std::nullopt;
}

class ResultColourTest : public testing::ShippedVariantsTest {
 protected:
  // A game of a PDN text opened as the variant `openAs` ("" under its own tags).
  std::unique_ptr<GameState> OpenPdn(const std::string& text, const std::string& openAs) {
    Write("in.pdn", text);
    PdnFile file;
    FileProblem problem;
    EXPECT_TRUE(ReadPdnFile(Read("in.pdn"), "in.pdn", file, problem)) << problem.text;
    auto s = Fresh();
    host.messages.clear();
    int line = 0;
    if (file.games.empty() || !LoadPdnGame(*s, file, 1, openAs, "in.pdn", &line)) {
      ADD_FAILURE() << "not opened: " << (host.messages.empty() ? "" : host.messages.back().text);
      return nullptr;
    }
    return s;
  }

  // A saved file opened again under its own tags and lines.
  std::unique_ptr<GameState> Reopen(const std::string& name) {
    auto s = Fresh();
    host.messages.clear();
    if (!LoadGame(*s, kLoadOpen, Path(name), name)) {
      ADD_FAILURE() << name << " not opened again: " << (host.messages.empty() ? "" : host.messages.back().text);
      return nullptr;
    }
    return s;
  }

  // The result a save writes: the Result tag of a PDN file, the "Result="
  // line of an own file ("" without one).
  std::string SavedResult(GameState& s, const std::string& name) {
    std::filesystem::remove(Path(name));
    if (!SaveGame(s, Path(name), name)) return "<not saved>";
    const std::string text = Read(name);
    const bool pdn = name.ends_with(".pdn");
    const std::string key = pdn ? "[Result \"" : "\r\nResult=";
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return text.substr(from, text.find(pdn ? "\"" : "\r\n", from) - from);
  }

  // The box of the end of a game the host was shown last, "" for none.
  std::string LastEndBox() const {
    for (auto m = host.messages.rbegin(); m != host.messages.rend(); ++m)
      if (BoxOutcome(m->text)) return m->text;
    return "";
  }

  // The outcome a game read now records.
  static std::optional<int> Recorded(const GameState& s) { return ResultOutcome(s, s.Flow.GameResult); }

  // Saved in both formats: each writes `written` (the code of `outcome` for
  // PDN; as recorded for the own format) and reads back as that outcome, its
  // set-up side still to move.
  void SavedAndReadBack(GameState& s, const std::string& variant, int outcome, const std::string& ownWritten) {
    const int side = s.P.SideToMove;
    EXPECT_EQ(SavedResult(s, "out.pdn"), CodeIn(variant, outcome)) << Read("out.pdn");
    EXPECT_EQ(SavedResult(s, "out.tvn"), ownWritten);
    for (const char* name : {"out.pdn", "out.tvn"}) {
      SCOPED_TRACE(name);
      const auto again = Reopen(name);
      if (!again) continue;
      EXPECT_EQ(again->Variant.LoadedVariantName, variant);
      EXPECT_EQ(again->P.SideToMove, side);
      EXPECT_EQ(Recorded(*again), std::optional<int>(outcome)) << again->Flow.GameResult;
    }
  }
};

// Every shipped variant has its row in the table: a variant added without one
// fails here rather than going untested.
TEST_F(ResultColourTest, EveryShippedVariantHasItsFirstColour) {
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(M8_DATA_DIR) + "/variants"))
    if (entry.path().extension() == ".ini") shipped.insert(entry.path().stem().string());
  std::set<std::string> listed;
  for (const auto& [name, colour] : kFirstColour) listed.insert(name);
  EXPECT_EQ(shipped, listed);
}

// A result recorded by a file, in a set-up with either side to move: read as
// the rule says in every variant, written back as the code of that colour's
// win in PDN and as recorded in the own format, and read so again. Words name
// their colour.
TEST_F(ResultColourTest, ARecordedResultIsReadAndWrittenByColourInEveryVariant) {
  for (const auto& [variant, first] : kFirstColour) {
    for (const int side : {kWhite, kBlack}) {
      for (const int outcome : {kWhite, kBlack, kDraw}) {
        const std::string words = outcome == kWhite   ? "White wins"
                                  : outcome == kBlack ? "black wins on time"
                                                      : "Draw agreed";
        const std::string spaced = outcome == kDraw ? "1/2 - 1/2" : CodeIn(variant, outcome)[0] + std::string(" - ") +
                                                                          CodeIn(variant, outcome)[2] + " (time)";
        // The forms beside the plain code are read alike in every variant:
        // one of each first colour tries them.
        const bool allForms = variant == "American Checkers" || variant == "Russian Checkers";
        std::vector<std::string> forms = {CodeIn(variant, outcome)};
        if (allForms) forms.insert(forms.end(), {words, spaced});
        for (const std::string& recorded : forms) {
          SCOPED_TRACE(variant + ", " + ColourName(side) + " to move, " + ColourName(outcome) + " won, \"" +
                       recorded + "\"");
          const std::string text = std::string("[Event \"Club\"]\r\n[SetUp \"1\"]\r\n[FEN \"") +
                                   (side == kWhite ? "W" : "B") + ":WK29:BK4\"]\r\n[Result \"" + recorded +
                                   "\"]\r\n\r\n*\r\n";
          const auto s = OpenPdn(text, variant);
          if (!s) continue;
          ASSERT_EQ(s->P.SideToMove, side);
          EXPECT_EQ(Recorded(*s), std::optional<int>(outcome)) << s->Flow.GameResult;
          SavedAndReadBack(*s, variant, outcome, recorded);
        }
      }
    }
    (void)first;
  }
}

// A position already decided, opened from a file with either side to move
// (the side to move has no piece left), analysed and computed in every
// variant: the box names a colour, and the result saved in both formats is
// that colour's and reads back as it.
TEST_F(ResultColourTest, ADecidedPositionIsAnnouncedSavedAndReadBackByColourInEveryVariant) {
  for (const auto& [variant, first] : kFirstColour) {
    for (const int side : {kWhite, kBlack}) {
      for (const bool compute : {false, true}) {
        SCOPED_TRACE(variant + ", " + ColourName(side) + " to move without pieces, " +
                     (compute ? "Compute" : "Analyze"));
        const std::string fen = side == kWhite ? "W:W:BK4" : "B:WK29:B";
        const auto s = OpenPdn("[Event \"Club\"]\r\n[SetUp \"1\"]\r\n[FEN \"" + fen + "\"]\r\n\r\n*\r\n", variant);
        if (!s) continue;
        host.messages.clear();
        // The box names the colour: two players, or the computer on both sides.
        s->Opt.PlayMode = compute ? 2 : 1;
        if (compute)
          ComputerMoveNow(*s, false);
        else
          AnalyzePosition(*s);
        const std::optional<int> told = BoxOutcome(LastEndBox());
        ASSERT_TRUE(told) << (host.messages.empty() ? "no box" : host.messages.back().text);
        // A side without pieces has lost; in the give-away games it has won.
        if (variant != "Anti Checkers Standoff") {
          EXPECT_EQ(*told, s->Rules.AntiMode == 1 ? side : -side);
        }
        EXPECT_EQ(Recorded(*s), told) << s->Flow.GameResult;
        SavedAndReadBack(*s, variant, *told, CodeIn(variant, *told));
      }
    }
    (void)first;
  }
}

// The cases players met, each in its own words.
TEST_F(ResultColourTest, PublishedAndPlayedGamesKeepTheirWinner) {
  // A published American shot: White to move, 0-1, "white wins".
  {
    const auto s = OpenPdn(
        "[Event \"Shots\"]\r\n[GameType \"21\"]\r\n[FEN \"W:W31,24,K14:BK29,22,16.\"]\r\n[Result \"0-1\"]\r\n\r\n"
        "{white wins} 0-1\r\n",
        "");
    ASSERT_TRUE(s);
    EXPECT_EQ(Recorded(*s), std::optional<int>(kWhite));
    SavedAndReadBack(*s, "American Checkers", kWhite, "0-1");
  }
  // White takes Black's last piece; the file says 0-1: White's win, told
  // without a word of the rules judging otherwise.
  {
    const auto s = OpenPdn("[Event \"x\"]\r\n[FEN \"W:W22:B18\"]\r\n\r\n1. 22x15 0-1\r\n", "");
    ASSERT_TRUE(s);
    const std::string box = LastEndBox();
    EXPECT_EQ(box.rfind("White wins!", 0), 0u) << box;
    EXPECT_EQ(box.find("rules in force"), std::string::npos) << box;
    EXPECT_TRUE(s->Flow.ResultNote.empty()) << s->Flow.ResultNote;
    SavedAndReadBack(*s, "American Checkers", kWhite, "0-1");
  }
  // Russian, Black to move takes White's last piece: Black's win is 0-1,
  // whether the game is played out here or the file records it.
  for (const char* result : {"", "0-1"}) {
    SCOPED_TRACE(std::string("recorded: ") + result);
    const auto s = OpenPdn(std::string("[Event \"x\"]\r\n[GameType \"25\"]\r\n[FEN \"B:W18:B15\"]\r\n\r\n1... 15x22 ") +
                               (*result ? result : "*") + "\r\n",
                           "");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Variant.LoadedVariantName, "Russian Checkers");
    const std::string box = LastEndBox();
    EXPECT_EQ(box.rfind("Black wins!", 0), 0u) << box;
    EXPECT_EQ(box.find("rules in force"), std::string::npos) << box;
    EXPECT_EQ(Recorded(*s), std::optional<int>(kBlack)) << s->Flow.GameResult;
    SavedAndReadBack(*s, "Russian Checkers", kBlack, "0-1");
  }
  // An American position White to move and blocked, analysed: Black has won,
  // which is 1-0.
  {
    const auto s = OpenPdn("[Event \"x\"]\r\n[FEN \"W:W32:B23,27,28\"]\r\n\r\n*\r\n", "");
    ASSERT_TRUE(s);
    s->Opt.PlayMode = 1;
    host.messages.clear();
    AnalyzePosition(*s);
    EXPECT_EQ(LastEndBox().rfind("Black wins!", 0), 0u) << LastEndBox();
    SavedAndReadBack(*s, "American Checkers", kBlack, "1-0");
  }
}

}  // namespace
}  // namespace m8
