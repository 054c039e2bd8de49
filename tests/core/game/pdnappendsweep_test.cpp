// Collections in every code page the program reads, of names from many
// languages (as written, without accents, in capitals, in capitals without
// accents), of 1 to 50 games, DOS ones with boards drawn in their comments
// in several styles, one in eight gathered with games of a UTF-8 file; and
// games of players from other languages and scripts added to each through
// the program's own save, every question answered No. Each file is written
// and what went in without a question is read back in the file's true code
// page by a second reader (ICU, or iconv where ICU has no converter). A file
// the build before read right must still be read right, and each code
// page's share of files read right stays at least what was measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/collectionnames_fixture.h"
#include "core/files/pdn.h"
#include "core/game/pdnappend_fixture.h"
#include "core/icubytes_fixture.h"
#include "core/textcode.h"
#include "core/textdetect.h"

namespace m8 {
namespace {

// True when the text holds the word between blanks, quotes or braces.
bool HoldsWord(const std::string& text, const std::string& word) {
  auto edge = [](char c) { return c == ' ' || c == '"' || c == '{' || c == '}'; };
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if (at > 0 && edge(text[at - 1]) && at + word.size() < text.size() && edge(text[at + word.size()])) return true;
  return false;
}

// True when a name went into the file as its readers read it: as typed, or,
// word by word, as a word the file holds already, typed as the program
// showed it or with the same letters but for their accents (a player added
// again: "Țăranu" where the file holds "Ţăranu").
bool ReadsAsTyped(const std::string& typed, const std::string& added, const std::string& shown, const std::string& written) {
  std::vector<std::string> a, b;
  for (const std::string* text : {&typed, &added}) {
    std::vector<std::string>& words = text == &typed ? a : b;
    std::string word;
    for (char c : *text + " ")
      if (c == ' ') {
        words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
  }
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(HoldsWord(written, b[i]) &&
                          (HoldsWord(shown, a[i]) || WithoutAccents(a[i]) == WithoutAccents(b[i]))))
      return false;
  return true;
}

// What the file's readers see as a tag's value in the text, or "".
std::string TagValue(const std::string& text, const std::string& tag) {
  const size_t at = text.find("[" + tag + " \"");
  if (at == std::string::npos) return "";
  const size_t begin = at + tag.size() + 3, end = text.find("\"]", begin);
  return end == std::string::npos ? "" : text.substr(begin, end - begin);
}

struct PageCount {
  int files = 0, right = 0, holdable = 0, asked = 0;
  std::string read;  // per file: '1' read with every letter as written, else '0'
};

// Which of each code page's files the build before read with every letter
// as written, in the order the sweep makes them ('1' read right): a file
// read right then must be read right now. The sweep prints the list it
// finds; where its files change, the list is made again by the build
// before.
const std::map<std::string, std::string>& ReadRightBefore() {
  static const std::map<std::string, std::string> before = {
      {"CP437", "1101101111111"},
      {"CP850", "1001111010011111"},
      {"CP852", "0011110111100110"},
      {"CP865", "1101101111110111"},
      {"CP866", "1111111111111111"},
      {"ISO-8859-1", "1111111010111"},
      {"ISO-8859-10", "111011000101010"},
      {"ISO-8859-13", "1111111111111"},
      {"ISO-8859-15", "011111111111111"},
      {"ISO-8859-16", "11101011111110"},
      {"ISO-8859-2", "1111111111111"},
      {"ISO-8859-3", "11111111110111"},
      {"ISO-8859-4", "1011111111111111"},
      {"ISO-8859-5", "1111111111111111"},
      {"ISO-8859-6", "1111111111111111"},
      {"ISO-8859-7", "1011111111111111"},
      {"ISO-8859-8", "1111111111111111"},
      {"ISO-8859-9", "111111111111111"},
      {"KOI8-R", "1111111111111101"},
      {"KOI8-U", "1111101101111111"},
      {"Mac Central European", "11111110011111"},
      {"Mac Cyrillic", "1111111101011111"},
      {"Mac Roman", "111011111111101"},
      {"Windows-1250", "111111111111"},
      {"Windows-1251", "1111111111111111"},
      {"Windows-1252", "1111111101110"},
      {"Windows-1253", "1111111101111111"},
      {"Windows-1254", "11111111111111"},
      {"Windows-1255", "1111111111111111"},
      {"Windows-1256", "111111111111111"},
      {"Windows-1257", "11111111111111"},
      {"Windows-1258", "1111001111111"},
  };
  return before;
}

TEST_F(PdnAppendTest, NoGameGoesIntoACollectionAsOtherLettersOfItsCodePage) {
  constexpr int kFilesPerPage = 16;
  std::mt19937 rng(4711);
  const auto& languages = Languages();
  std::map<std::string, PageCount> counts;
  int wrongAppends = 0, sureAndWrong = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int p = 0; p < static_cast<int>(CodePage::Count); ++p) {
    const auto page = static_cast<CodePage>(p);
    const std::string icu(CodePageIcuName(page));
    const std::string shownName(CodePageName(page));
    // The languages whose names the code page holds.
    std::vector<const Language*> own;
    for (const Language& l : languages) {
      std::string all;
      for (const auto& n : l.given) all += n + " ";
      for (const auto& n : l.family) all += n + " ";
      if (!ExactBytes(all, icu.c_str()).empty() && !IsValidUtf8(ExactBytes(all, icu.c_str()))) own.push_back(&l);
    }
    if (own.empty()) continue;
    PageCount& count = counts[shownName];
    const bool dos = page == CodePage::Cp437 || page == CodePage::Cp850 || page == CodePage::Cp852 || page == CodePage::Cp865;
    std::vector<std::string> drawings;
    for (const std::string& drawing : DosDrawings())
      if (!ExactBytes(drawing, icu.c_str()).empty()) drawings.push_back(drawing);
    for (int f = 0; f < kFilesPerPage; ++f) {
      const Language& language = *own[rng() % own.size()];
      const Language& neighbour = *own[rng() % own.size()];
      const int style = static_cast<int>(rng() % 4);
      const int games = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 50 : rng() % 3);
      const std::string first = NameOf(language, rng, style), second = NameOf(language, rng, style);
      const std::string third = NameOf(rng() % 3 == 0 ? neighbour : language, rng, style);
      // Boards drawn in the comments of a DOS file: in every game, every
      // third, or none.
      const int drawnEvery = dos && !drawings.empty() ? static_cast<int>(rng() % 4) : 0;
      std::string text;
      for (int g = 0; g < games; ++g) {
        text += g == 0 || rng() % 2 ? "[Event \"" + (rng() % 2 ? language.family[0] + " Open" : std::string("Open")) + "\"]\r\n"
                                    : "";
        const bool drawn = drawnEvery > 0 && g % drawnEvery == 0;
        text += "[White \"" + (g % 2 ? second : first) + "\"]\r\n[Black \"" + (g % 3 == 2 ? third : g % 2 ? first : second) +
                "\"]\r\n\r\n1. 11-15 " + (rng() % 3 == 0 ? "{" + third + "} " : "") +
                (drawn ? drawings[static_cast<size_t>(g) % drawings.size()] + " " : std::string()) + "23-19 *\r\n\r\n";
      }
      std::string old = ExactBytes(text, icu.c_str());
      if (old.empty() || IsValidUtf8(old)) continue;
      // One file in eight is gathered from two: games of a UTF-8 file of
      // another language after its own.
      const bool gathered = rng() % 8 == 0;
      if (gathered) {
        const Language& other = languages[rng() % languages.size()];
        const std::string more = "[White \"" + NameOf(other, rng, 0) + "\"]\r\n[Black \"" + NameOf(other, rng, 0) +
                                 "\"]\r\n\r\n1. 11-15 23-19 *\r\n\r\n";
        text += more;
        old += more;
      }
      ++count.files;
      const ForeignText reading = ReadPdnText(old);
      const bool right = reading.text == text;
      count.right += right ? 1 : 0;
      count.read += right ? '1' : '0';
      const auto before = ReadRightBefore().find(shownName);
      const size_t n = count.read.size() - 1;
      if (!right && before != ReadRightBefore().end() && n < before->second.size() && before->second[n] == '1')
        ADD_FAILURE() << shownName << " file " << n << ", read right before, now read as "
                      << CodePageName(reading.file.page) << ":\n" << reading.text << "\nwritten:\n" << text;
      if (gathered) continue;
      if (!right && reading.file.sure) {
        ++sureAndWrong;
        ADD_FAILURE() << shownName << " file read sure as " << CodePageName(reading.file.page) << ":\n" << reading.text;
      }
      // A game of a player of another language or script, and one of the
      // file's own.
      const Language& other = languages[rng() % languages.size()];
      for (const std::string& white : {NameOf(other, rng, static_cast<int>(rng() % 3)), NameOf(language, rng, 0)}) {
        const std::string black = rng() % 2 ? std::string("Smith") : first;
        Write("club.pdn", old);
        const bool saved = Add(white, black, false);
        const std::string after = Read("club.pdn");
        ASSERT_EQ(after.substr(0, old.size()), old);
        const bool holdable = !ExactBytes(white + " " + black, icu.c_str()).empty();
        count.holdable += holdable ? 1 : 0;
        if (!saved) {
          EXPECT_FALSE(host.questions.empty());
          EXPECT_EQ(after, old);
          count.asked += holdable ? 1 : 0;
          continue;
        }
        const std::string added = IcuText(after.substr(old.size()), icu.c_str());
        if (!ReadsAsTyped(white, TagValue(added, "White"), reading.text, text) ||
            !ReadsAsTyped(black, TagValue(added, "Black"), reading.text, text)) {
          ++wrongAppends;
          ADD_FAILURE() << shownName << " file read as " << CodePageName(reading.file.page)
                        << (reading.file.sure ? " (sure)" : " (unsure)") << ", " << white << " / " << black
                        << " went in as:\n" << added << "\nfile:\n" << text;
        }
      }
    }
  }
  std::printf("%-22s %6s %8s %10s\n", "code page", "files", "read ok", "asked");
  for (const auto& [name, c] : counts)
    std::printf("%-22s %6d %7.0f%% %6.0f%% of %d\n", name.c_str(), c.files, c.files ? 100.0 * c.right / c.files : 0.0,
                c.holdable ? 100.0 * c.asked / c.holdable : 0.0, c.holdable);
  std::printf("files read right, in the form of the list of the build before:\n");
  for (const auto& [name, c] : counts) std::printf("{\"%s\", \"%s\"},\n", name.c_str(), c.read.c_str());
  std::printf("wrong appends %d, files read sure and wrong %d, %.1f s\n", wrongAppends, sureAndWrong,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  EXPECT_EQ(wrongAppends, 0);
  EXPECT_EQ(sureAndWrong, 0);
  // The share of files read with every letter as written, per code page:
  // at least what was measured. The DOS pages, Nordic, Esperanto and
  // Romanian ones, and Western files of Icelandic and French names (which
  // Windows-1257 shows as Czech) lose files whose few letters read as well
  // in a close relative or a common code page (a Romanian "ş" of
  // ISO-8859-16 has the byte of Central European "ş"); those are unsure,
  // and ask before a game joins.
  const std::map<std::string, int> lower = {
      {"CP437", 84}, {"CP850", 100}, {"CP852", 75}, {"CP865", 100}, {"CP866", 100}, {"ISO-8859-1", 84},
      {"ISO-8859-10", 53}, {"ISO-8859-13", 100}, {"ISO-8859-15", 93}, {"ISO-8859-16", 78}, {"ISO-8859-2", 100},
      {"ISO-8859-3", 92}, {"ISO-8859-4", 93}, {"ISO-8859-5", 100}, {"ISO-8859-6", 100}, {"ISO-8859-7", 100},
      {"ISO-8859-8", 100}, {"ISO-8859-9", 100}, {"KOI8-R", 93}, {"KOI8-U", 87}, {"Mac Central European", 85},
      {"Mac Cyrillic", 87}, {"Mac Roman", 86}, {"Windows-1250", 100}, {"Windows-1251", 100}, {"Windows-1252", 92},
      {"Windows-1253", 100}, {"Windows-1254", 100}, {"Windows-1255", 100}, {"Windows-1256", 100},
      {"Windows-1257", 100}, {"Windows-1258", 84},
  };
  for (const auto& [name, c] : counts) {
    const auto floor = lower.find(name);
    EXPECT_GE(100 * c.right, (floor == lower.end() ? 100 : floor->second) * c.files) << name;
  }
  EXPECT_GT(counts.size(), 25u);
}

}  // namespace
}  // namespace m8
