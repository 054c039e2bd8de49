// A program folder with a PDN collection, club.pdn, that games are saved to
// through the program's own save, every question answered as the test says.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/gamesave.h"
#include "core/files/pdn.h"
#include "core/files_fixture.h"
#include "core/game/gamesetup.h"

namespace m8 {

class PdnAppendTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::create_directory_symlink(std::string(M8_DATA_DIR) + "/variants", folder / "variants");
    InitGame(g);
  }

  // Saves a game between `white` and `black` to club.pdn, the question
  // answered with `convert`.
  bool Add(const std::string& white, const std::string& black, bool convert) {
    g.Header.GameWhite = white;
    g.Header.GameBlack = black;
    host.answer = convert;
    host.questions.clear();
    return SaveGame(g, Path("club.pdn"), "club.pdn");
  }

  // The players of every game of club.pdn as the chooser lists them.
  std::vector<std::string> Players() {
    PdnFile file;
    FileProblem p;
    EXPECT_TRUE(ReadPdnFile(Read("club.pdn"), "club.pdn", file, p)) << p.text;
    std::vector<std::string> out;
    for (const auto& game : file.games) {
      out.push_back(game.tags.White);
      out.push_back(game.tags.Black);
    }
    return out;
  }
};

}  // namespace m8
