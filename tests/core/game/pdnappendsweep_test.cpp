// Collections in every code page the program reads, of names from many
// languages, and games of players from other languages and scripts added
// to each through the program's own save, every question answered No. What
// went in without a question is read back in the file's true code page by a
// second reader (ICU, or iconv where ICU has no converter).
#include <gtest/gtest.h>
#include <unicode/ucasemap.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/files/pdn.h"
#include "core/game/pdnappend_fixture.h"
#include "core/icubytes_fixture.h"
#include "core/textcode.h"
#include "core/textdetect.h"

namespace m8 {
namespace {

struct Language {
  const char* name;
  std::vector<std::string> given, family;
};

const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = {
      {"German", {"Jürgen", "Günther", "Käthe"}, {"Müller", "Weiß", "Schröder"}},
      {"French", {"Hélène", "François", "Cécile"}, {"Brière", "Dupré", "Lefèvre"}},
      {"Spanish", {"José", "Ángel", "Begoña"}, {"Núñez", "Pérez", "Gómez"}},
      {"Portuguese", {"João", "Conceição"}, {"Gonçalves", "Simões"}},
      {"Italian", {"Niccolò", "Nicolò"}, {"Cantù", "Bertè"}},
      {"Norwegian", {"Søren", "Åse"}, {"Kjær", "Bjørnstad"}},
      {"Swedish", {"Åsa", "Örjan"}, {"Öberg", "Åkesson"}},
      {"Icelandic", {"Ævarr", "Þórður"}, {"Þórðarson", "Guðmundsdóttir"}},
      {"Polish", {"Łukasz", "Paweł", "Bożena"}, {"Żółć", "Wiśniewski", "Brzęczyszczykiewicz"}},
      {"Czech", {"Jiří", "Tomáš"}, {"Kříž", "Dvořák"}},
      {"Hungarian", {"Győző", "Zoltán"}, {"Szőke", "Erdős"}},
      {"Croatian", {"Đuro", "Željko", "Ivan"}, {"Kovačević", "Đaković"}},
      {"Romanian", {"Ștefan", "Ion"}, {"Mureșan", "Țăranu"}},
      {"Romanian with cedillas", {"Ştefan", "Ion"}, {"Mureşan", "Ţăranu"}},
      {"Turkish", {"Şükrü", "Çağrı"}, {"Öztürk", "Yılmaz"}},
      {"Lithuanian", {"Kęstutis", "Rūta"}, {"Žukauskas", "Mažeikienė"}},
      {"Latvian", {"Jānis", "Līga"}, {"Bērziņš", "Zariņa"}},
      {"Estonian", {"Tõnu", "Jüri"}, {"Õunapuu", "Mägi"}},
      {"Russian", {"Сергей", "Фёдор", "Ли"}, {"Иванов", "Щукин", "Ким"}},
      {"Ukrainian", {"Олена", "Юрій"}, {"Ґалаган", "Їжак"}},
      {"Bulgarian", {"Стоян", "Пенка"}, {"Стоянов", "Пеева"}},
      {"Greek", {"Γιώργος", "Νίκος", "Ζωή"}, {"Παπαδόπουλος", "Ζαχαρίου"}},
      {"Hebrew", {"דוד", "משה"}, {"כהן", "לוי"}},
      {"Arabic", {"محمد", "أحمد"}, {"علي", "حسن"}},
  };
  return languages;
}

// The text with its accents taken off (decomposed, marks dropped), as
// names are often typed.
std::string WithoutAccents(const std::string& text) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&err);
  std::u16string in(text.size() + 1, u'\0'), out(text.size() * 3 + 8, u'\0');
  int32_t n = 0;
  u_strFromUTF8(in.data(), static_cast<int32_t>(in.size()), &n, text.data(), static_cast<int32_t>(text.size()), &err);
  const int32_t m = unorm2_normalize(nfd, in.data(), n, out.data(), static_cast<int32_t>(out.size()), &err);
  std::u16string kept;
  for (int32_t i = 0; i < m; ++i)
    if (!(U_GET_GC_MASK(out[i]) & U_GC_MN_MASK)) kept += out[i];
  std::string back(kept.size() * 3 + 8, '\0');
  u_strToUTF8(back.data(), static_cast<int32_t>(back.size()), &n, kept.data(), static_cast<int32_t>(kept.size()), &err);
  back.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  return back;
}

std::string InCapitals(const std::string& text) {
  UErrorCode err = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", 0, &err);
  std::string out(text.size() * 3 + 8, '\0');
  const int32_t n = ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                         static_cast<int32_t>(text.size()), &err);
  ucasemap_close(map);
  out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  return out;
}

// A player's name of the language, as written, without accents or in
// capitals.
std::string NameOf(const Language& l, std::mt19937& rng, int style) {
  std::string name = l.given[rng() % l.given.size()] + " " + l.family[rng() % l.family.size()];
  if (style == 1) return WithoutAccents(name);
  if (style == 2) return InCapitals(name);
  return name;
}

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
  EXPECT_GT(counts.size(), 25u);
}

}  // namespace
}  // namespace m8
