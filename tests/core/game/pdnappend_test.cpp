// Games added to PDN files of other programs that are not UTF-8: the games
// already there keep their bytes unless the user agrees to convert the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/gamesave.h"
#include "core/files/pdn.h"
#include "core/game/gamesetup.h"
#include "core/textdetect.h"
#include "core/files_fixture.h"
#include "core/icubytes_fixture.h"
#include "core/game/pdnappend_fixture.h"
#include "core/neighbournames_fixture.h"

namespace m8 {
namespace {

// One file a row in its code page and a game added to it: the game joins
// the file in that code page when its names fit (the old bytes kept, no
// question), else the user is asked, naming the code page; No leaves the
// file byte for byte as it was, Yes makes it UTF-8 with every name in its
// letters and the old file kept as club.pdn.bak.
TEST_F(PdnAppendTest, AGameJoinsInTheFilesCodePageOrTheUserChooses) {
  struct Case {
    CodePage page;
    std::vector<std::string> old;  // white and black of each game already in the file
    std::string white, black;      // the game added
    bool fits;
    std::string readAs = "";  // the code page the question names, when not `page`
  } cases[] = {
      {CodePage::Windows1251, {"Ли Ю.", "Ким В.", "Иванов С.", "Кубок"}, "Пётр", "Ким В.", true},
      {CodePage::Windows1251, {"Ли Ю.", "Ким В.", "Иванов С.", "Кубок"}, "Jürgen Müller", "Ли Ю.", false},
      {CodePage::Windows1253, {"Γιώργος Παπαδόπουλος", "Νίκος Ζ."}, "Γιώργος", "Νίκος Ζ.", true},
      {CodePage::Windows1253, {"Γιώργος Παπαδόπουλος", "Νίκος Ζ."}, "Γιώργος", "Пётр", false, "ISO-8859-7"},
      {CodePage::Windows1250, {"Łukasz Żółć", "Brzęczyszczykiewicz"}, "Łukasz", "Paweł Żak", true},
      {CodePage::Windows1250, {"Łukasz Żółć", "Brzęczyszczykiewicz"}, "Łukasz", "Paweł Śliwa", false, "ISO-8859-2"},
      {CodePage::Windows1250, {"Jiří Kříž", "Petr Novák"}, "Jiří", "Ævarr", false},
      {CodePage::Windows1252, {"Jürgen Müller", "Hélène Noël"}, "Müller", "Hélène", true},
      // Windows-1250 shows these names as well ("Hélčne"), and "ø" as "ř":
      // a name the file does not hold already is asked about.
      {CodePage::Windows1252, {"Jürgen Müller", "Hélène Noël"}, "Søren", "Hélène", false},
      {CodePage::Windows1252, {"Jürgen Müller", "Hélène Noël"}, "Łukasz", "Jürgen", false},
      // uchardet reads these Icelandic names in Windows-1257: a guess, so
      // that even letters of the code page are asked about.
      {CodePage::Windows1252, {"Ævarr Þórðarson", "Jürgen Müller"}, "Søren", "Hélène", false},
      {CodePage::Windows1257, {"Jonas Žemaitis", "Kęstutis Šimkūnas"}, "Jonas", "Smith", true},
      {CodePage::Windows1257, {"Jonas Žemaitis", "Kęstutis Šimkūnas"}, "Jonas", "Пётр", false},
      // Files whose letters read the same in a second code page, where the
      // new game's letters would not.
      {CodePage::Windows1250, {"Paweł Łój", "Żak Józef"}, "Świątek", "Paweł Łój", false, "ISO-8859-2"},
      {CodePage::Windows1253, {"Γιώργος Παπαδόπουλος", "Νίκος Ζ."}, "Άρης", "Νίκος Ζ.", false, "ISO-8859-7"},
      {CodePage::Windows1252, {"René Martin", "Paul Smith"}, "Łukasz Żółć", "Paul Smith", false, "ISO-8859-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CodePageName(c.page)) + " " + c.white + " " + c.black);
    std::string text;
    for (size_t i = 0; i + 1 < c.old.size(); i += 2)
      text += "[Event \"Open\"]\r\n[White \"" + c.old[i] + "\"]\r\n[Black \"" + c.old[i + 1] + "\"]\r\n\r\n1. 11-15 *\r\n\r\n";
    const std::string old = Utf8ToCodePage(text, c.page);
    ASSERT_FALSE(IsValidUtf8(old));
    std::vector<std::string> players = c.old;
    players.push_back(c.white);
    players.push_back(c.black);

    Write("club.pdn", old);
    const bool saved = Add(c.white, c.black, false);
    EXPECT_EQ(saved, c.fits);
    ASSERT_EQ(host.questions.size(), c.fits ? 0u : 1u);
    const std::string after = Read("club.pdn");
    EXPECT_EQ(after.substr(0, old.size()), old);
    EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));
    if (c.fits) {
      EXPECT_EQ(Players(), players);
      continue;
    }
    EXPECT_EQ(after, old);
    const std::string readAs = c.readAs.empty() ? std::string(CodePageName(c.page)) : c.readAs;
    EXPECT_NE(host.questions[0].text.find("code page " + readAs + ","), std::string::npos)
        << host.questions[0].text;

    EXPECT_TRUE(Add(c.white, c.black, true));
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(IsValidUtf8(Read("club.pdn")));
    EXPECT_EQ(Players(), players);
    EXPECT_EQ(Read("club.pdn.bak"), old);
    std::filesystem::remove(Path("club.pdn.bak"));
  }
}

// A file whose games were written in different encodings takes a game only
// as UTF-8 after the user agrees, each old game converted from its own
// reading.
TEST_F(PdnAppendTest, AFileOfMixedEncodingsIsConvertedGameByGame) {
  auto game = [](const std::string& white, const std::string& black) {
    return "[Event \"Open\"]\r\n[White \"" + white + "\"]\r\n[Black \"" + black + "\"]\r\n\r\n1. 11-15 *\r\n\r\n";
  };
  struct Case {
    const char* what;
    std::string old;
    std::vector<std::string> players;
  } cases[] = {
      {"UTF-8 and Windows-1252",
       game("Иванов С.", "François Dupré") + Utf8ToCodePage(game("Jürgen Müller", "Hélène Noël"), CodePage::Windows1252),
       {"Иванов С.", "François Dupré", "Jürgen Müller", "Hélène Noël"}},
      {"Windows-1251, then Windows-1252",
       Utf8ToCodePage(game("Ли Ю.", "Ким В.") + game("Ким В.", "Ли Ю."), CodePage::Windows1251) +
           Utf8ToCodePage(game("François Dupré", "Jürgen Müller"), CodePage::Windows1252),
       {"Ли Ю.", "Ким В.", "Ким В.", "Ли Ю.", "François Dupré", "Jürgen Müller"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("club.pdn", c.old);
    EXPECT_FALSE(Add("Smith", "Jones", false));
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(Read("club.pdn"), c.old);
    EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));

    EXPECT_TRUE(Add("Smith", "Jones", true));
    EXPECT_TRUE(IsValidUtf8(Read("club.pdn")));
    std::vector<std::string> players = c.players;
    players.push_back("Smith");
    players.push_back("Jones");
    EXPECT_EQ(Players(), players);
    EXPECT_EQ(Read("club.pdn.bak"), c.old);
    std::filesystem::remove(Path("club.pdn.bak"));
  }
}

// A Windows-1251 file that begins with the mark of UTF-8: converted, it is
// UTF-8 indeed, and reads as before.
TEST_F(PdnAppendTest, AConvertedFileKeepsItsByteOrderMarkAsUtf8) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string old =
      mark + Utf8ToCodePage("[Event \"Кубок\"]\r\n[White \"Ли Ю.\"]\r\n[Black \"Ким В.\"]\r\n\r\n1. 11-15 *\r\n",
                            CodePage::Windows1251);
  Write("club.pdn", old);
  const std::vector<std::string> before = {"Ли Ю.", "Ким В."};
  EXPECT_EQ(Players(), before);
  EXPECT_TRUE(Add("Jürgen Müller", "Ли Ю.", true));
  EXPECT_EQ(host.questions.size(), 1u);
  const std::string after = Read("club.pdn");
  const std::string head = mark + "[Event \"Кубок\"]";
  EXPECT_EQ(after.substr(0, head.size()), head);
  const std::vector<std::string> players = {"Ли Ю.", "Ким В.", "Jürgen Müller", "Ли Ю."};
  EXPECT_EQ(Players(), players);
}

// A file that a DOS-era program ended with its end-of-file mark (Ctrl-Z):
// the game added takes the mark's place, so that such a program, which stops
// reading at the mark, sees it too; the games before keep their bytes, and
// a file converted to UTF-8 keeps no mark either.
TEST_F(PdnAppendTest, AGameTakesThePlaceOfTheEndOfFileMark) {
  const std::string game = "[White \"Jürgen Müller\"]\r\n[Black \"Hans Kötter\"]\r\n\r\n1. 11-15 1-0\r\n";
  const struct {
    const char* name;
    std::string before, marks;  // the file: its games, then what ends it
    std::string white;          // the player added
    bool asked;
  } cases[] = {
      {"after the last line", "[White \"Jones\"]\r\n[Black \"Smith\"]\r\n\r\n1. 11-15 1-0\r\n", "\x1A", "Jones", false},
      {"marks and blanks", "[White \"Jones\"]\r\n[Black \"Smith\"]\r\n\r\n1. 11-15 1-0", "\x1A\r\n\x1A\x1A ", "Jones",
       false},
      {"Windows-1252", Utf8ToCodePage(game, CodePage::Windows1252), "\x1A", "Jürgen Müller", false},
      {"converted", Utf8ToCodePage(game, CodePage::Windows1252), "\r\n\x1A", "Łukasz Żak", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("club.pdn", c.before + c.marks);
    ASSERT_TRUE(Add(c.white, "Smith", true));
    EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
    const std::string after = Read("club.pdn");
    EXPECT_EQ(after.find('\x1A'), std::string::npos);
    if (!c.asked) {
      EXPECT_EQ(after.substr(0, c.before.size()), c.before);
    }
    const std::vector<std::string> players = Players();
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[2], c.white);
    std::filesystem::remove(Path("club.pdn.bak"));
  }
}

// A conversion the disk has no room for leaves the file as it was and no
// copy of it behind.
TEST_F(PdnAppendTest, AConversionThatCannotBeWrittenLeavesNoCopy) {
  const std::string old = Utf8ToCodePage("[White \"Jiří Kříž\"]\r\n\r\n1. 11-15 *\r\n", CodePage::Windows1250);
  Write("club.pdn", old);
  // Files may grow a little past the old one: its copy fits, the converted
  // file with the new game does not.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = old.size() + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool added = Add("Jürgen", "Ли Ю.", true);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(added);
  EXPECT_EQ(host.questions.size(), 1u);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_NE(host.messages.back().text.find("club.pdn cannot be written"), std::string::npos) << host.messages.back().text;
  EXPECT_EQ(Read("club.pdn"), old);
  EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));
}

// A copy already beside the file is never written over.
TEST_F(PdnAppendTest, ConvertingKeepsEarlierCopies) {
  const std::string old = Utf8ToCodePage("[White \"Jiří Kříž\"]\r\n\r\n1. 11-15 *\r\n", CodePage::Windows1250);
  Write("club.pdn", old);
  Write("club.pdn.bak", "mine");
  EXPECT_TRUE(Add("Jürgen", "Ли Ю.", true));
  EXPECT_EQ(Read("club.pdn.bak"), "mine");
  EXPECT_EQ(Read("club.pdn.bak2"), old);
  const std::vector<std::string> players = {"Jiří Kříž", "", "Jürgen", "Ли Ю."};
  EXPECT_EQ(Players(), players);
}

// A few Hebrew words read as well in Greek: the file is read in Hebrew,
// unsure. A game in plain letters joins it; one whose letters the other
// reading would show otherwise is added only when the user agrees.
TEST_F(PdnAppendTest, AFileOfUnsureCodePageTakesOnlyGamesEveryReadingShowsAlike) {
  const std::string old =
      Utf8ToCodePage("[White \"דוד כהן\"]\r\n[Black \"משה לוי\"]\r\n\r\n1. 11-15 *\r\n", CodePage::Windows1255);
  const CodePageGuess guess = DetectCodePage(old);
  ASSERT_FALSE(guess.sure);
  ASSERT_FALSE(guess.rivals.empty());
  Write("club.pdn", old);
  EXPECT_TRUE(Add("Smith", "Jones", false));
  EXPECT_TRUE(host.questions.empty());
  const std::string joined = Read("club.pdn");
  EXPECT_EQ(joined.substr(0, old.size()), old);

  EXPECT_FALSE(Add("שלום", "Jones", false));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].text.find("not tell the code page for certain"), std::string::npos);
  EXPECT_EQ(Read("club.pdn"), joined);
  EXPECT_FALSE(std::filesystem::exists(Path("club.pdn.bak")));
}

// Where the detectors disagree (ICU reads this Hungarian file as
// Windows-1252, "Szõke Z.", uchardet as ISO-8859-2) the code page is a
// guess: a game in plain letters joins it, but one with letters that another
// plausible reading shows otherwise only after the question, which names
// the code page as a guess. So does the question about a file both
// detectors read alike: a sure reading may be wrong all the same.
TEST_F(PdnAppendTest, AGuessedCodePageIsAskedAboutAndNamedAsAGuess) {
  auto fileOf = [](const std::string& white, const std::string& black, CodePage page) {
    return Utf8ToCodePage("[Event \"Open\"]\r\n[White \"" + white + "\"]\r\n[Black \"" + black +
                              "\"]\r\n\r\n1. 11-15 *\r\n\r\n",
                          page);
  };
  const std::string old = fileOf("Szőke Z.", "Smith", CodePage::Iso8859_2);
  ASSERT_FALSE(DetectCodePage(old).sure);
  Write("club.pdn", old);
  EXPECT_FALSE(Add("Kovács", "Smith", false));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].text.find("club.pdn seems to be written in the code page ISO-8859-2, but its letters "
                                        "do not tell the code page for certain"),
            std::string::npos)
      << host.questions[0].text;
  EXPECT_EQ(Read("club.pdn"), old);

  EXPECT_FALSE(Add("Ævarr", "Smith", false));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].text.find("club.pdn seems to be written in the code page ISO-8859-2, which has no "
                                        "place for some letters of the new game."),
            std::string::npos)
      << host.questions[0].text;
  EXPECT_EQ(Read("club.pdn"), old);

  EXPECT_TRUE(Add("Smith", "Jones", false));
  EXPECT_TRUE(host.questions.empty());
  const std::vector<std::string> players = {"Szőke Z.", "Smith", "Smith", "Jones"};
  EXPECT_EQ(Players(), players);

  const std::string sure = fileOf("Иванов С.", "Петров А.", CodePage::Windows1251);
  ASSERT_TRUE(DetectCodePage(sure).sure);
  Write("club.pdn", sure);
  EXPECT_FALSE(Add("Jürgen", "Smith", false));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].text.find("club.pdn seems to be written in the code page Windows-1251, which has no place"),
            std::string::npos)
      << host.questions[0].text;
}

// Short files of a Central European, Baltic or Romanian player beside a
// Western one, in each code page that holds both, and a Western player
// added to each, the question answered No. A game added without a question
// reads, in the file's own code page (ICU's converter), with the letters it
// was given, however the file was read; a question names the code page as
// a guess. The file's two players added again never ask.
TEST_F(PdnAppendTest, NoGameJoinsAFileAsOtherLettersOfItsCodePage) {
  const std::vector<std::string> added = {"Hélène Brière", "Søren Kjær", "Åsa Öberg", "Gaëlle", "Smith"};
  int files = 0, asked = 0;
  for (const NeighbourNames& group : NeighbourFiles())
    for (const char* page : group.pages)
      for (const std::string& east : group.east)
        for (const std::string& west : group.west) {
          const std::string text =
              "[Event \"Open\"]\r\n[White \"" + east + "\"]\r\n[Black \"" + west + "\"]\r\n\r\n1. 11-15 *\r\n\r\n";
          const std::string old = IcuBytes(text, page);
          if (IcuText(old, page) != text || IsValidUtf8(old)) continue;  // a letter the page lacks
          ++files;
          SCOPED_TRACE(std::string(page) + " " + east + " / " + west);
          // What the file's own readers see of the game added, or "" when
          // the game was not added.
          auto addedText = [&](const std::string& white, const std::string& black) {
            Write("club.pdn", old);
            const bool saved = Add(white, black, false);
            const std::string after = Read("club.pdn");
            EXPECT_EQ(saved, host.questions.empty());
            EXPECT_EQ(after.substr(0, old.size()), old);
            return saved ? IcuText(after.substr(old.size()), page) : "";
          };
          for (const std::string& name : added) {
            const std::string shown = addedText(name, "Smith");
            if (!host.questions.empty()) {
              ++asked;
              EXPECT_NE(host.questions[0].text.find("club.pdn seems to be written in the code page "),
                        std::string::npos)
                  << host.questions[0].text;
              continue;
            }
            EXPECT_NE(shown.find("[White \"" + name + "\"]"), std::string::npos) << name << " reads:\n" << shown;
          }
          // The players again, as written and as the program reads them.
          Write("club.pdn", old);
          const std::vector<std::string> read = Players();
          for (const auto& [white, black] : {std::pair(east, west), std::pair(read[0], read[1])}) {
            const std::string again = addedText(white, black);
            EXPECT_TRUE(host.questions.empty()) << white << " / " << black << ": " << host.questions[0].text;
            EXPECT_NE(again.find("[White \"" + east + "\"]"), std::string::npos) << again;
            EXPECT_NE(again.find("[Black \"" + west + "\"]"), std::string::npos) << again;
          }
        }
  EXPECT_GT(files, 50);
  EXPECT_GT(asked, 0);
}

// Files whose code page the reading may not be sure of, or took for
// another before: DOS club files (one ending in its end-of-file mark), Greek
// typed without accents, a Greek file offered a letter its code page has a
// hole for, an Arabic one offered Western letters, a KOI8-R file offered
// Ukrainian letters, a match of two players over many games, and files in
// the Macintosh code pages and ISO-8859-16. Each reads as written, and a
// game added with the question answered No either asks or goes in as bytes
// that the file's own code page (a second reader) shows as typed.
TEST_F(PdnAppendTest, AGameJoinsOnlyAsItsLettersInTheFilesOwnCodePage) {
  struct Case {
    const char* page;  // ICU's name (iconv's where ICU has none)
    std::vector<std::string> old;  // white and black of each game in the file
    std::string white, black;      // the game added
    int games = 1;                 // how often the file holds the old games
    std::string marks = "";        // what ends the file
    bool shownRight = true;        // else it may be shown otherwise, but not for sure
  } cases[] = {
      {"IBM850", {"Jürgen Müller", "Hélène Brière"}, "Günther Weiß", "Cécile Dupré"},
      {"IBM437", {"Jürgen Müller", "Hélène Brière"}, "Günther Weiß", "Cécile Dupré", 1, "\x1A"},
      {"IBM865", {"Jürgen Müller", "Søren Kjær"}, "Günther Weiß", "Cécile Dupré"},
      {"IBM852", {"Jürgen Müller", "Jiří Kříž"}, "Günther Weiß", "Łukasz Żółć"},
      {"windows-1253", {"Νικος Παπαδοπουλος", "Γιωργος Ζαχαριου"}, "Иван Петров", "Smith"},
      {"ISO-8859-7", {"Νικος Παπαδοπουλος", "Γιωργος Ζαχαριου"}, "Ανδρέας", "Smith"},
      {"windows-1253", {"Γιώργος Παπαδόπουλος", "Νίκος Ζ."}, "Òscar Puig", "Smith"},
      {"ISO-8859-7", {"Γιώργος Παπαδόπουλος", "Νίκος Ζ."}, "Òscar Puig", "Smith"},
      {"ISO-8859-6", {"محمد علي", "أحمد حسن"}, "Jürgen Müller", "Smith"},
      {"KOI8-R", {"Сергей", "Ян Б."}, "Ґалаган Їжак", "Smith"},
      {"KOI8-R", {"Ли Ю.", "Ким В."}, "Ґалаган Їжак", "Smith"},
      {"KOI8-R", {"Иванов С.", "Ким В."}, "Ґалаган Їжак", "Smith"},
      {"windows-1250", {"Ivan Kovačević", "Jürgen Müller"}, "Łukasz Żółć", "Smith", 3, "", false},
      {"windows-1250", {"Ivan Kovačević", "Jürgen Müller"}, "Hélène Brière", "Smith", 12, "", false},
      {"windows-1250", {"Ivan Kovačević", "Jürgen Müller"}, "Søren Kjær", "Smith", 20, "", false},
      {"x-mac-centraleurroman", {"Łukasz Żółć", "Jiří Kříž"}, "Ivan Kovačević", "Smith"},
      {"x-mac-cyrillic", {"Сергей Иванов", "Фёдор Щукин"}, "Ґалаган Їжак", "Smith"},
      {"ISO-8859-16", {"Ștefan Mureșan", "Łukasz Śliwa"}, "Paweł Żak", "Smith"},
      // Romanian alone: the letters with a comma below stand where the
      // Central European code pages have them with a cedilla.
      {"ISO-8859-16", {"Ștefan Mureșan", "Ion Țăranu"}, "Łukasz Żółć", "Smith", 1, "", false},
      // Icelandic, which Windows-1257 reads as Baltic: "Č" has no byte in
      // the file's own code page.
      {"windows-1252", {"Skákþing Reykjavíkur", "Þórður Guðmundsson"}, "Luka Čop", "Marko Čuk"},
      {"ISO-8859-15", {"Skákþing Reykjavíkur", "Þórður Guðmundsson"}, "Luka Čop", "Marko Čuk", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.old[0] + " " + c.white);
    std::string text;
    for (int n = 0; n < c.games; ++n)
      for (size_t i = 0; i + 1 < c.old.size(); i += 2)
        text += "[Event \"Open\"]\r\n[White \"" + c.old[i] + "\"]\r\n[Black \"" + c.old[i + 1] +
                "\"]\r\n\r\n1. 11-15 *\r\n\r\n";
    const std::string old = ExactBytes(text, c.page) + c.marks;
    ASSERT_FALSE(old.empty());
    ASSERT_FALSE(IsValidUtf8(old));
    std::string shown = DecodeForeignText(old);
    if (!c.marks.empty()) shown.resize(text.size());
    const CodePageGuess guess = ReadPdnText(old).file;
    if (c.shownRight || guess.sure) {
      EXPECT_EQ(shown, text) << "read as " << CodePageName(guess.page);
    }
    Write("club.pdn", old);
    const bool saved = Add(c.white, c.black, false);
    EXPECT_EQ(saved, host.questions.empty());
    const std::string after = Read("club.pdn");
    const std::string kept = old.substr(0, old.size() - c.marks.size());
    ASSERT_EQ(after.substr(0, kept.size()), kept);
    if (!saved) {
      EXPECT_EQ(after, old);
      continue;
    }
    const std::string added = IcuText(after.substr(kept.size()), c.page);
    EXPECT_NE(added.find("[White \"" + c.white + "\"]"), std::string::npos) << added;
    EXPECT_NE(added.find("[Black \"" + c.black + "\"]"), std::string::npos) << added;
  }
}

}  // namespace
}  // namespace m8
