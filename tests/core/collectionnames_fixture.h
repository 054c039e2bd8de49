// Names of players of many languages, as written, without their accents or
// in capitals, for collections written in every code page the program reads.
#pragma once

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <vector>

namespace m8 {

struct Language {
  const char* name;
  std::vector<std::string> given, family;
};

inline const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = {
      {"German", {"Jürgen", "Günther", "Käthe"}, {"Müller", "Weiß", "Schröder"}},
      {"French", {"Hélène", "François", "Cécile"}, {"Brière", "Dupré", "Lefèvre"}},
      {"Spanish", {"José", "Ángel", "Begoña"}, {"Núñez", "Pérez", "Gómez"}},
      {"Portuguese", {"João", "Conceição"}, {"Gonçalves", "Simões"}},
      {"Italian", {"Niccolò", "Nicolò"}, {"Cantù", "Bertè"}},
      {"Norwegian", {"Søren", "Åse"}, {"Kjær", "Bjørnstad"}},
      {"Swedish", {"Åsa", "Örjan"}, {"Öberg", "Åkesson"}},
      {"Icelandic", {"Ævarr", "Þórður", "Hafþór", "Ýr"}, {"Þórðarson", "Guðmundsdóttir", "Sigurðardóttir"}},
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

// Boards and frames as DOS programs and their users drew them in comments:
// lines and blocks with the men as letters between them, dots for the empty
// squares, kings written against the lines, a heading inside the frame.
inline const std::vector<std::string>& DosDrawings() {
  static const std::vector<std::string> drawings = {
      "{┌──┐ │░▒│ └──┘ schöner Zug}",
      "{╚══╝ ░▒▓}",
      "{\r\n╔════════╗\r\n║░ ░ ░ ░ ║\r\n║ ░ ░ ░ ░║\r\n╚════════╝\r\n}",
      "{\r\n · b · b · b · b\r\n b · b · b · b ·\r\n ·w·w· ·w·\r\n}",
      "{\r\n┌──┬──┬──┐\r\n│WK│ BK│  │\r\n├──┼──┼──┤\r\n│ W│B │  │\r\n└──┴──┴──┘\r\n}",
      "{\r\n╔════════════╗\r\n║Stellung 12:║\r\n╠════════════╣\r\n║ . b . b . b║\r\n╚════════════╝\r\n}",
      "{\r\n┌───────┐\r\n│▓o▓ ▓x▓│\r\n│ ▓ ▓ ▓ │\r\n└───────┘\r\n}",
      "{\r\n ∙ B ∙ B ∙ B\r\n│∙W∙W∙│\r\n}",
      "{█▀▀█ █▄▄█}",
      "{╔══╗}",
  };
  return drawings;
}

// The text with its accents taken off (decomposed, marks dropped), as
// names are often typed.
inline std::string WithoutAccents(const std::string& text) {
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

inline std::string InCapitals(const std::string& text) {
  UErrorCode err = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", 0, &err);
  std::string out(text.size() * 3 + 8, '\0');
  const int32_t n = ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                         static_cast<int32_t>(text.size()), &err);
  ucasemap_close(map);
  out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  return out;
}

// A player's name of the language, as written (style 0), without accents
// (1), in capitals (2), or in capitals without accents (3), as Greek
// capitals are written.
inline std::string NameOf(const Language& l, std::mt19937& rng, int style) {
  std::string name = l.given[rng() % l.given.size()] + " " + l.family[rng() % l.family.size()];
  if (style == 1) return WithoutAccents(name);
  if (style == 2) return InCapitals(name);
  if (style == 3) return InCapitals(WithoutAccents(name));
  return name;
}

}  // namespace m8
