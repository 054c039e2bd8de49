// Files from old club disks: DOS collections with boards drawn in their
// comments, Greek typed without accents, short files of Bulgarian, Romanian
// and Mac Cyrillic names. Each is written by ICU's own converter (or iconv),
// read by the program and compared with the text written; games are added
// through the program's own save, every question answered No.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "core/files/pdn.h"
#include "core/collectionnames_fixture.h"
#include "core/game/pdnappend_fixture.h"
#include "core/icubytes_fixture.h"
#include "core/textcode.h"
#include "core/textdetect.h"
#include "core/textwords.h"

namespace m8 {
namespace {

// A collection of `games` games between the players, every `drawnEvery`th
// game (0: none) with a board drawn in its comment, of the drawings the code
// page holds.
std::string Collection(const std::vector<std::string>& players, const std::string& event, int games, int drawnEvery,
                       const char* icu = "IBM437") {
  std::vector<std::string> drawings;
  for (const std::string& drawing : DosDrawings())
    if (!ExactBytes(drawing, icu).empty()) drawings.push_back(drawing);
  std::string text;
  for (int g = 0; g < games; ++g) {
    const std::string& white = players[static_cast<size_t>(g) % players.size()];
    const std::string& black = players[static_cast<size_t>(g + 1) % players.size()];
    const bool drawn = drawnEvery > 0 && g % drawnEvery == drawnEvery - 1;
    text += "[Event \"" + event + "\"]\r\n[White \"" + white + "\"]\r\n[Black \"" + black + "\"]\r\n\r\n1. 11-15 " +
            (drawn ? drawings[static_cast<size_t>(g / drawnEvery) % drawings.size()] + " " : std::string()) +
            "23-19 2. 8-11 {" + black + "} *\r\n\r\n";
  }
  return text;
}

// DOS collections in each of the four Western and Central European DOS
// code pages, with boards drawn in some games and not in others, of 1 to 50
// games, with and without the end-of-file mark: each reads in its own code
// page with every name as written, is one file and not a gathering of
// files in different encodings, and takes a game of "Smith" and "Jones"
// without a question.
TEST_F(PdnAppendTest, DosCollectionsWithDrawnBoardsReadInTheirOwnCodePage) {
  struct Page {
    const char* icu;
    std::vector<std::string> players;
    std::string event;
  } pages[] = {
      {"IBM437", {"Jürgen Müller", "Björn Schäfer", "Günther Weiß"}, "Käthe-Pokal"},
      {"IBM850", {"François Dupré", "João Gonçalves", "Jürgen Müller"}, "Coupe de l'Élysée"},
      {"IBM850", {"Ævarr Þórðarson", "Søren Kjær"}, "Open"},
      {"IBM865", {"Søren Kjær", "Åse Bjørnstad", "Jürgen Müller"}, "Kjøbenhavn"},
      {"IBM852", {"Łukasz Wójcik", "Jiří Kříž", "Szőke Zoltán"}, "Puchar Śląska"},
  };
  int files = 0;
  for (const Page& page : pages)
    for (int games : {1, 2, 3, 7, 20, 50})
      for (int drawnEvery : {0, 1, 3, 10})
        for (bool mark : {false, true}) {
          if (drawnEvery > games) continue;
          const std::string text = Collection(page.players, page.event, games, drawnEvery, page.icu);
          SCOPED_TRACE(std::string(page.icu) + ", " + page.players[0] + ", " + std::to_string(games) +
                       " games, a board in every " + std::to_string(drawnEvery) + (mark ? ", Ctrl-Z" : ""));
          // The mark is the byte 1A whatever the code page (ICU's DOS
          // converters place U+001A elsewhere).
          const std::string bytes = ExactBytes(text, page.icu);
          ASSERT_FALSE(bytes.empty());
          ASSERT_FALSE(IsValidUtf8(bytes));
          const std::string old = mark ? bytes + "\x1A" : bytes;
          ++files;
          const ForeignText reading = ReadPdnText(old);
          EXPECT_EQ(reading.text, mark ? text + " " : text) << "read as " << CodePageName(reading.file.page);
          EXPECT_FALSE(reading.Mixed());
          Write("club.pdn", old);
          EXPECT_TRUE(Add("Smith", "Jones", false));
          EXPECT_TRUE(host.questions.empty()) << host.questions[0].text;
          const std::string after = Read("club.pdn");
          EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        }
  EXPECT_GT(files, 150);
}


// Files that read in a code page of other letters before: Greek typed
// without accents (which ISO-8859-5 showed as Cyrillic), in both Greek code
// pages, short and long, in small letters and in capitals (which
// Windows-1251 shows as Cyrillic); a short Bulgarian file of Windows-1251
// (read as Greek); short Mac Cyrillic files of names whose first letter
// Windows-1251 shows as a Serbian or Macedonian one; Western and DOS files
// of Icelandic and Faroese names (read as Baltic).
TEST(PdnReading, FilesOfOldClubDisksShowTheirOwnLetters) {
  struct Row {
    const char* icu;
    std::vector<std::string> players;
    std::string event;
    std::vector<int> games;
  } rows[] = {
      {"windows-1253", {"Κωστας Κωνσταντινου", "Γεωργιου"}, "Open", {1, 2, 20}},
      {"ISO-8859-7", {"Κωστας Κωνσταντινου", "Γεωργιου"}, "Open", {1, 2, 20}},
      {"windows-1253", {"Γεωργιου", "Smith"}, "Open", {1}},
      {"ISO-8859-7", {"Ελενη Νικολαου", "Smith"}, "Open", {1, 3}},
      // Guards: Windows-1251 "а" is Greek "ΰ", so Bulgarian read as Greek
      // without accents would be as plausible but for that letter.
      {"windows-1251", {"Варна", "Smith"}, "Купа", {1, 2}},
      {"windows-1251", {"Стоян Петров", "Пенка Пеева"}, "Купа Варна", {1, 4}},
      {"x-mac-cyrillic", {"Борис", "Кирилл"}, "Open", {1, 3}},
      {"x-mac-cyrillic", {"Олег", "Роман"}, "Open", {1}},
      {"x-mac-cyrillic", {"Николай", "Smith"}, "Open", {1}},
      {"x-mac-cyrillic", {"Николай Петров", "Анна Ким"}, "Open", {2}},
      // Greek in capitals, written without accents, as Greek capitals are.
      {"windows-1253", {"ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ", "ΓΕΩΡΓΙΟΥ ΚΩΣΤΑΣ"}, "ΠΡΩΤΑΘΛΗΜΑ ΑΘΗΝΩΝ", {1, 16, 40}},
      {"ISO-8859-7", {"ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ", "ΓΕΩΡΓΙΟΥ ΚΩΣΤΑΣ"}, "ΠΡΩΤΑΘΛΗΜΑ ΑΘΗΝΩΝ", {1, 16}},
      // Icelandic: "þ" inside a compound, a name beginning with "Ý"; the
      // Baltic code pages show "Skįkžing", "Žóršur", "ķr".
      {"windows-1252", {"Þórður Guðmundsson", "Smith"}, "Skákþing Reykjavíkur", {1, 5}},
      {"ISO-8859-1", {"Þórður Guðmundsson", "Hafþór Jónsson"}, "Open", {1}},
      {"ISO-8859-15", {"Ýr Sigurðardóttir", "Hafþór Ólafsson"}, "Open", {1}},
      {"IBM850", {"Ýr Sigurðardóttir", "Smith"}, "Open", {1, 3}},
      {"IBM850", {"Þórður Guðmundsson", "Hafþór Jónsson"}, "Open", {1}},
      // Faroese: "ø" beside "ð" and the acute vowels, which no other one
      // language writes together; Windows-1257 shows "Fuglafjųršur".
      {"windows-1252", {"Rúni Dalsgarð", "Bárður Joensen"}, "Fuglafjørður", {1, 4}},
      {"IBM850", {"Rúni Dalsgarð", "Bárður Joensen"}, "Fuglafjørður", {1}},
      {"ISO-8859-1", {"Sjúrður Højgaard", "Smith"}, "Tórshavn", {1, 3}},
  };
  for (const Row& row : rows)
    for (int games : row.games) {
      const std::string text = Collection(row.players, row.event, games, 0);
      SCOPED_TRACE(std::string(row.icu) + ", " + row.players[0] + ", " + std::to_string(games) + " games");
      const std::string bytes = ExactBytes(text, row.icu);
      ASSERT_FALSE(bytes.empty());
      ASSERT_FALSE(IsValidUtf8(bytes));
      const ForeignText reading = ReadPdnText(bytes);
      EXPECT_EQ(reading.text, text) << "read as " << CodePageName(reading.file.page);
      EXPECT_FALSE(reading.Mixed());
    }
}


// A DOS file with a name that no code page shows as a name is written
// ("Søgüt", "Ñüølå") is read in a code page that shows letters, whatever
// they are, and never with control characters: the Central European ISO
// and Western code pages would show its "ü" as one ("J\u0081rgen").
TEST(PdnReading, NoReadingShowsControlCharactersInNames) {
  struct Row {
    const char* icu;
    std::vector<std::string> players;
  } rows[] = {
      {"IBM850", {"Jürgen Müller", "Søgüt"}},
      {"IBM865", {"Jürgen Müller", "Søgüt"}},
      {"IBM850", {"Günther Weiß", "Ñüølå"}},
      {"IBM865", {"Günther Weiß", "Ñüølå"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.icu) + ", " + row.players[0] + ", " + row.players[1]);
    const std::string bytes = ExactBytes(Collection(row.players, "Open", 1, 0), row.icu);
    ASSERT_FALSE(bytes.empty());
    const ForeignText reading = ReadPdnText(bytes);
    for (uint32_t c : CodesOf(reading.text))
      EXPECT_TRUE(c == '\r' || c == '\n' || u_charType(static_cast<UChar32>(c)) != U_CONTROL_CHAR)
          << "U+" << std::hex << c << " in " << reading.text << " read as " << CodePageName(reading.file.page);
  }
}

// A file whose reading is unsure takes a word without a question only where
// every reading its bytes do not rule out shows it alike, not only the
// guessed one, its rivals and their relatives: a short Turkish file of
// ISO-8859-3 reads as well in ISO-8859-2, where "ő" has a byte that
// ISO-8859-3 shows as another letter; a Lithuanian file of ISO-8859-10
// reads as Central European, where "ç" is no Nordic letter. What goes in
// unasked is read back by ICU in the file's true code page.
TEST_F(PdnAppendTest, AnUnsureFileTakesOnlyWhatEveryPossibleReadingShowsAlike) {
  struct Row {
    const char* icu;
    std::vector<std::string> players;
    std::string added;
  } rows[] = {
      {"ISO-8859-3", {"Şükrü Yılmaz", "Çağrı Öztürk"}, "Szőke"},
      {"ISO-8859-3", {"ÇAĞRI YILMAZ", "ŞÜKRÜ ÖZTÜRK"}, "Erdős"},
      {"ISO-8859-10", {"Rūta Mažeikienė", "Kęstutis Žukauskas"}, "Gonçalves"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.icu) + ", " + row.players[0] + ", " + row.added);
    const std::string old = ExactBytes(Collection(row.players, "Open", 1, 0), row.icu);
    ASSERT_FALSE(old.empty());
    ASSERT_FALSE(DetectCodePage(old).sure);
    Write("club.pdn", old);
    const bool saved = Add(row.added, "Smith", false);
    const std::string after = Read("club.pdn");
    ASSERT_EQ(after.substr(0, old.size()), old);
    if (saved)
      EXPECT_NE(IcuText(after.substr(old.size()), row.icu).find("[White \"" + row.added + "\"]"), std::string::npos)
          << IcuText(after.substr(old.size()), row.icu);
    else
      EXPECT_EQ(host.questions.size(), 1u);
  }
}

}  // namespace
}  // namespace m8
