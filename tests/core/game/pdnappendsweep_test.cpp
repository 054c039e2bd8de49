// Collections in every code page the program reads, of names from many
// languages, and games of players from other languages and scripts added
// to each through the program's own save, every question answered No. What
// went in without a question is read back in the file's true code page by a
// second reader (ICU, or iconv where ICU has no converter).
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
};

TEST_F(PdnAppendTest, NoGameGoesIntoACollectionAsOtherLettersOfItsCodePage) {
  constexpr int kFilesPerPage = 10;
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
    for (int f = 0; f < kFilesPerPage; ++f) {
      const Language& language = *own[rng() % own.size()];
      const Language& neighbour = *own[rng() % own.size()];
      const int style = static_cast<int>(rng() % 3);
      const int games = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 20 : rng() % 3);
      const std::string first = NameOf(language, rng, style), second = NameOf(language, rng, style);
      const std::string third = NameOf(rng() % 3 == 0 ? neighbour : language, rng, style);
      std::string text;
      for (int g = 0; g < games; ++g) {
        text += g == 0 || rng() % 2 ? "[Event \"" + (rng() % 2 ? language.family[0] + " Open" : std::string("Open")) + "\"]\r\n"
                                    : "";
        text += "[White \"" + (g % 2 ? second : first) + "\"]\r\n[Black \"" + (g % 3 == 2 ? third : g % 2 ? first : second) +
                "\"]\r\n\r\n1. 11-15 " + (rng() % 3 == 0 ? "{" + third + "} " : "") + "23-19 *\r\n\r\n";
      }
      const std::string old = ExactBytes(text, icu.c_str());
      if (old.empty() || IsValidUtf8(old)) continue;
      ++count.files;
      const ForeignText reading = ReadPdnText(old);
      const bool right = reading.text == text;
      count.right += right ? 1 : 0;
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
  std::printf("wrong appends %d, files read sure and wrong %d, %.1f s\n", wrongAppends, sureAndWrong,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  EXPECT_EQ(wrongAppends, 0);
  EXPECT_EQ(sureAndWrong, 0);
  // The share of files read with every letter as written, per code page:
  // at least what was measured, less one file in ten. The DOS pages, Nordic,
  // Esperanto and Romanian ones lose files whose few letters read as well in
  // a close relative or a common code page (a Romanian "ş" of ISO-8859-16
  // has the byte of Central European "ş"); those ask before a game joins.
  const std::map<std::string, int> lower = {
      {"CP437", 57},          {"CP850", 70},      {"CP852", 70},         {"CP865", 28},
      {"ISO-8859-10", 70},    {"ISO-8859-16", 37}, {"ISO-8859-3", 60},   {"ISO-8859-8", 80},
      {"Mac Central European", 77}, {"Windows-1250", 80}, {"Windows-1257", 77}, {"Windows-1253", 90}};
  for (const auto& [name, c] : counts) {
    const auto floor = lower.find(name);
    EXPECT_GE(100 * c.right, (floor == lower.end() ? 90 : floor->second) * c.files) << name;
  }
  EXPECT_GT(counts.size(), 25u);
}

}  // namespace
}  // namespace m8
