#include "core/textwords.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace m8 {

std::vector<uint32_t> CodesOf(std::string_view utf8) {
  std::vector<uint32_t> codes;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    UChar32 code = 0;
    U8_NEXT(bytes, i, length, code);
    if (code < 0) break;
    codes.push_back(static_cast<uint32_t>(code));
  }
  return codes;
}

namespace {

// The accented letters each language that writes in Latin letters uses; a
// word read in a code page is plausible when its letters above ASCII all
// belong to one of them.
constexpr const char* kLatinAlphabets[] = {
    "áéíóúýþæöð",                  // Icelandic
    "æøåéóô",                      // Danish, Norwegian
    "áíóúýæøð",                    // Faroese
    "åäöéü",                       // Swedish, Finnish
    "äöüß",                        // German
    "àâæçéèêëîïôœùûüÿ",            // French
    "áéíóúñü",                     // Spanish
    "àçèéíïòóú",                   // Catalan
    "áâãàçéêíóôõúü",               // Portuguese
    "àèéìíîòóùú",                  // Italian
    "áéèëïóöüíú",                  // Dutch
    "ąćęłńóśźż",                   // Polish
    "áäčďéěíľňóôřšťúůýž",          // Czech, Slovak
    "áéíóöőúüű",                   // Hungarian
    "ăâîșşțţ",                     // Romanian
    "čćđšž",                       // Croatian, Slovene, Bosnian
    "çğıİöşü",                     // Turkish (İ, whose small letter is i)
    "ąčęėįšųūž",                   // Lithuanian
    "āčēģīķļņšūž",                 // Latvian
    "õäöüšž",                      // Estonian
    "çë",                          // Albanian
    "ċġħżàèìòù",                   // Maltese
    "ĉĝĥĵŝŭ",                      // Esperanto
};

// The Cyrillic letters beyond those every language written in Cyrillic
// letters shares ("а" to "ш" but for "й" and "щ"), by language: a Greek
// "Κωστας" read as ISO-8859-5 is "Ъљѓєсђ", whose letters no one language
// writes together.
constexpr const char* kCyrillicAlphabets[] = {
    "йщъыьэюяё",  // Russian
    "йщьюяєіїґ",  // Ukrainian
    "йыьэюяёіў",  // Belarusian
    "йщъьюяѝ",    // Bulgarian
    "ђјљњћџ",     // Serbian
    "ѓѕјљњќџ",    // Macedonian
};

using Alphabets = std::vector<std::vector<uint32_t>>;

template <size_t N>
Alphabets AlphabetsOf(const char* const (&table)[N]) {
  Alphabets out;
  for (const char* a : table) out.push_back(CodesOf(a));
  return out;
}

const Alphabets& LatinAlphabets() {
  static const Alphabets alphabets = AlphabetsOf(kLatinAlphabets);
  return alphabets;
}

const Alphabets& CyrillicAlphabets() {
  static const Alphabets alphabets = AlphabetsOf(kCyrillicAlphabets);
  return alphabets;
}

// True when one of the alphabets holds every one of the letters.
bool OneAlphabetHolds(const Alphabets& alphabets, const std::vector<uint32_t>& letters) {
  return std::any_of(alphabets.begin(), alphabets.end(), [&letters](const std::vector<uint32_t>& alphabet) {
    return std::all_of(letters.begin(), letters.end(), [&alphabet](uint32_t c) {
      return std::find(alphabet.begin(), alphabet.end(), c) != alphabet.end();
    });
  });
}

// The small letters of the word in Cyrillic letters beyond the shared ones
// ("а" to "ш" but for "й"), or with `beyondRussian`, beyond the Russian
// alphabet: the letters of the languages collections are seldom written in.
std::vector<uint32_t> CyrillicExtras(const std::vector<uint32_t>& word, bool beyondRussian = false) {
  std::vector<uint32_t> out;
  for (uint32_t c : word) {
    UErrorCode err = U_ZERO_ERROR;
    if (!IsLetter(c) || uscript_getScript(static_cast<UChar32>(c), &err) != USCRIPT_CYRILLIC) continue;
    const auto l = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
    const bool russian = (l >= 0x430 && l <= 0x44F) || l == 0x451;
    const bool shared = l >= 0x430 && l <= 0x448 && l != 0x439;
    if (beyondRussian ? !russian : !shared) out.push_back(l);
  }
  return out;
}

}  // namespace

bool IsLetter(uint32_t c) {
  const auto cat = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (cat & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

namespace {

// The small letter of an accented letter as the alphabets above list it;
// Turkish İ, whose small letter is the plain i, stays itself.
uint32_t AccentedKey(uint32_t c) {
  const auto lower = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
  return lower >= 0x80 ? lower : c;
}

// Signs written right after a letter: the degree and marks of trade after
// any word ("N°", "Name®"), powers only after a unit or a variable of one or
// two letters ("m²", "km²", "x³"). A power after a longer word is a letter of
// another code page: "Pawe³" and "Micha³" are Polish "Paweł" and "Michał"
// read as Western.
bool FollowsLetter(uint32_t c, size_t lettersBefore) {
  if (c == 0xB0 || c == 0xAE || c == 0x2122) return true;
  return (c == 0xB9 || c == 0xB2 || c == 0xB3) && lettersBefore <= 2;
}

// A sign that no name or comment writes, even between words: the spacing
// accents of the Central European code pages ("˝", "˘", "˛", "ˇ"), the
// currency sign "¤", a line or block of the DOS code pages, a control or
// unassigned character. They stand at the bytes of the signs game records
// and Western text use ("½", "¢", "²"), so a reading that shows them reads
// a sign wrongly.
bool OddSign(uint32_t c) {
  if (c == 0xA4 || (c >= 0x2500 && c <= 0x259F)) return true;
  const auto cat = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (cat & (U_GC_SK_MASK | U_GC_CC_MASK | U_GC_CO_MASK | U_GC_CN_MASK)) != 0;
}

// Letters are spoken with vowels: a word of four letters or more (not
// written in capitals, as abbreviations are) has at least one vowel in
// every `per` letters. Greek and Cyrillic letters read as each other's
// seldom do: "Кубок" in Windows-1251 reads as Greek "Κσαξκ", and the Greek
// "Νικος" read as Cyrillic is "Нйкпт".
bool Voiced(const std::vector<uint32_t>& word, const std::vector<uint32_t>& vowels, int per) {
  int letters = 0, vowelCount = 0;
  bool lower = false;
  for (uint32_t c : word) {
    if (!IsLetter(c)) continue;
    ++letters;
    lower = lower || u_islower(static_cast<UChar32>(c));
    const auto l = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
    vowelCount += std::find(vowels.begin(), vowels.end(), l) != vowels.end() ? 1 : 0;
  }
  return letters < 4 || !lower || vowelCount * per >= letters;
}

// Greek words of more than one syllable carry an accent, and words of one
// vowel none; Cyrillic letters read as Greek ones seldom do so ("ίν" for
// "Ян"). Much Greek is typed without accents ("Νικος Παπαδοπουλος"): such a
// word has the vowels of Greek, and its final sigma at the end only. A word
// in capitals is taken as it is.
bool PlausibleGreek(const std::vector<uint32_t>& word) {
  static const std::vector<uint32_t> accented = CodesOf("άέήίόύώΐΰ");
  static const std::vector<uint32_t> vowels = CodesOf("αεηιουωϊϋάέήίόύώΐΰ");
  int letters = 0, vowelCount = 0;
  bool accent = false;
  for (size_t k = 0; k < word.size(); ++k) {
    const uint32_t c = word[k];
    if (!IsLetter(c)) continue;
    ++letters;
    const auto l = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
    accent = accent || std::find(accented.begin(), accented.end(), l) != accented.end();
    vowelCount += std::find(vowels.begin(), vowels.end(), l) != vowels.end() ? 1 : 0;
    if (c == 0x03C2 && k + 1 < word.size() && IsLetter(word[k + 1])) return false;  // "ς" inside a word
  }
  if (accent) return letters < 2 || vowelCount > 1;
  return Voiced(word, vowels, 4);
}

// A Greek word as no name is written: with "ΰ" or "ΐ", which hardly any
// Greek word holds, or with two accents (they stand at the bytes of the
// Cyrillic "а" and "А" of Windows-1251: "Варна" read as Greek is "Βΰπνΰ");
// or of several syllables without an accent, in small letters, or beginning
// with a capital in a text that shows no word ending in "ς". Greek typed
// without accents writes its names with a capital, and its masculine names
// end in "ς" ("Κωστας Νικος"); Cyrillic read as Greek seldom does either
// ("πεξλα" for the KOI8-R "ПЕНКА", "Χεμο Ρεπγει" for the Windows-1251
// "Чемп Сергей"). A word in capitals is written without accents and with
// "Σ" at its end ("ΠΑΠΑΔΟΠΟΥΛΟΣ"): it is taken as it is.
bool OddGreek(const std::vector<uint32_t>& word, bool finalSigma) {
  static const std::vector<uint32_t> accented = CodesOf("άέήίόύώΐΰ");
  int accents = 0, letters = 0;
  bool capital = false, small = false, greek = false;
  for (uint32_t c : word) {
    if (IsLetter(c)) {
      ++letters;
      capital = capital || u_isupper(static_cast<UChar32>(c));
      small = small || u_islower(static_cast<UChar32>(c));
    }
    UErrorCode err = U_ZERO_ERROR;
    if (!IsLetter(c) || uscript_getScript(static_cast<UChar32>(c), &err) != USCRIPT_GREEK) continue;
    greek = true;
    if (c == 0x0390 || c == 0x03B0) return true;
    const auto l = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
    accents += std::find(accented.begin(), accented.end(), l) != accented.end() ? 1 : 0;
  }
  return accents > 1 || (greek && accents == 0 && letters >= 4 && small && (!capital || !finalSigma));
}

// Cyrillic words have vowels as any other, and the letters of one language;
// and no hard or soft sign nor "ы" follows a vowel ("Рюьрэ" is the Mac
// Cyrillic "Роман" read as CP866).
bool PlausibleCyrillic(const std::vector<uint32_t>& word) {
  static const std::vector<uint32_t> vowels = CodesOf("аеёиоуыэюяіїєўъ");
  static const std::vector<uint32_t> open = CodesOf("аеёиоуэюяіїє");
  auto small = [](uint32_t c) { return static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c))); };
  for (size_t k = 1; k < word.size(); ++k) {
    const uint32_t c = small(word[k]);
    if ((c == 0x44A || c == 0x44B || c == 0x44C) && std::find(open.begin(), open.end(), small(word[k - 1])) != open.end())
      return false;
  }
  return Voiced(word, vowels, 5) && OneAlphabetHolds(CyrillicAlphabets(), CyrillicExtras(word));
}

// Marks that may stand right before the first letter of a word: opening
// quotes and brackets, the Spanish inverted marks, dashes, the apostrophe.
bool OpensWord(uint32_t c) {
  static const std::vector<uint32_t> opening = CodesOf("„“‘‚«‹¿¡–—'\"(");
  if (std::find(opening.begin(), opening.end(), c) != opening.end()) return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_PS_MASK | U_GC_PD_MASK | U_GC_Z_MASK)) != 0;
}

// Marks that may stand right after the last letter of a word: closing
// quotes and brackets, the marks that end a clause, and the signs a word may
// carry (FollowsLetter).
bool ClosesWord(uint32_t c) {
  static const std::vector<uint32_t> closing = CodesOf("…’”»›¹²³°®™");
  if (std::find(closing.begin(), closing.end(), c) != closing.end()) return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_PE_MASK | U_GC_PF_MASK | U_GC_PI_MASK | U_GC_Z_MASK)) != 0;
}

// Marks that may stand between two letters of a word.
bool JoinsLetters(uint32_t c) {
  static const std::vector<uint32_t> joining = CodesOf("'’‘ʼ.·-‐‑–");
  return std::find(joining.begin(), joining.end(), c) != joining.end();
}

}  // namespace

// True when a word read in some code page looks written: its letters in one
// script, no sign or control character glued to them, and, in Latin letters,
// accents that one language writes together. Punctuation (quotes, dashes)
// sits between words.
bool PlausibleWord(const std::vector<uint32_t>& word) {
  UScriptCode script = USCRIPT_COMMON;
  std::vector<uint32_t> accented;
  bool letters = false;
  for (size_t k = 0; k < word.size(); ++k) {
    const uint32_t c = word[k];
    if (IsLetter(c)) {
      letters = true;
      UErrorCode err = U_ZERO_ERROR;
      const UScriptCode s = uscript_getScript(static_cast<UChar32>(c), &err);
      if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
        if (script != USCRIPT_COMMON && s != script) return false;
        script = s;
      }
      if (c >= 0x80) accented.push_back(AccentedKey(c));
      continue;
    }
    if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_Z_MASK)) {
      // Only an opening mark stands right before the first letter of a word:
      // a closing quote or a sign such as "¶" there is a letter of another
      // code page ("’ρης" for "Άρης").
      if (!letters && k + 1 < word.size() && IsLetter(word[k + 1]) && !OpensWord(c)) return false;
      // Between two letters only an apostrophe, a hyphen or a dot joins them
      // ("O’Brien", "Jean-Luc", "col·lecció"): "P‰rnu" is "Pärnu" read as
      // Macintosh.
      if (letters && k + 1 < word.size() && IsLetter(word[k + 1]) && !JoinsLetters(c)) return false;
      // The middle dot is written between two "l" only ("col·lecció"):
      // elsewhere beside a letter it is the "á" of a Western file read as
      // Macintosh ("Kov·cs" for "Kovács").
      if (c == 0xB7) {
        auto isL = [](uint32_t l) { return l == 'l' || l == 'L'; };
        const bool beside = (k > 0 && IsLetter(word[k - 1])) || (k + 1 < word.size() && IsLetter(word[k + 1]));
        if (beside && !(k > 0 && k + 1 < word.size() && isL(word[k - 1]) && isL(word[k + 1]))) return false;
      }
      continue;
    }
    // A sign, number or control character: wrong when it touches a letter,
    // or when no text writes it at all. A word may carry a power, a degree
    // or a mark of trade after it ("m²", "N°", "Name®").
    size_t lettersBefore = 0;
    while (lettersBefore < k && IsLetter(word[k - 1 - lettersBefore])) ++lettersBefore;
    const bool before = lettersBefore > 0 && !FollowsLetter(c, lettersBefore);
    const bool after = k + 1 < word.size() && IsLetter(word[k + 1]);
    if (before || after || OddSign(c)) return false;
  }
  // Outside Latin letters ("McDonald") no capital follows a small letter in a
  // word: KOI8 shows Windows-1251 words so ("сЕРГЕЙ"), and the other way round.
  if (script != USCRIPT_LATIN)
    for (size_t k = 1; k < word.size(); ++k)
      if (u_islower(static_cast<UChar32>(word[k - 1])) && u_isupper(static_cast<UChar32>(word[k]))) return false;
  if (script == USCRIPT_GREEK) return PlausibleGreek(word);
  if (script == USCRIPT_CYRILLIC) return PlausibleCyrillic(word);
  // No word begins with eth, the one language that writes it (Icelandic)
  // included: "Ðiauliai" is a Baltic "Šiauliai" read as Western.
  const auto first = std::find_if(word.begin(), word.end(), IsLetter);
  if (first != word.end() && (*first == 0xD0 || *first == 0xF0)) return false;
  if (!letters || script != USCRIPT_LATIN || accented.empty()) return true;
  return OneAlphabetHolds(LatinAlphabets(), accented);
}

namespace {

// A sign a board or frame is drawn with in the DOS code pages: a line or a
// block, or a dot for an empty square ("·", "∙").
bool BoardSign(uint32_t c) { return (c >= 0x2500 && c <= 0x25A0) || c == 0xB7 || c == 0x2219; }

// The upright lines a frame's sides are drawn with ("│", "║").
bool SideLine(uint32_t c) { return c == 0x2502 || c == 0x2551; }

// A piece of a board or frame drawn with the signs of the DOS code pages
// ("╔══╗", "║░▒║", "│o│", "·b·b", "│WK│BK│", "║Stellung"): those signs,
// and beyond them only ASCII, its letters standing one at a time (the men
// on the board) or as a king ("WK", "BK"), or a word after the frame's side
// line it begins with (a heading inside the frame). "REN╔", "JO╟O" and
// "┼se" are the Western "RENÉ", "JOÃO" and "Åse" read as DOS.
bool DrawnWord(const std::vector<uint32_t>& word) {
  bool drawn = false, letters = false;
  for (size_t k = 0; k < word.size(); ++k) {
    const uint32_t c = word[k];
    if (BoardSign(c)) {
      drawn = true;
      continue;
    }
    if (c >= 0x80) return false;
    if (!IsLetter(c)) continue;
    size_t end = k;
    while (end < word.size() && word[end] < 0x80 && IsLetter(word[end])) ++end;
    const size_t run = end - k;
    const bool king = run == 2 && (c == 'W' || c == 'B') && word[k + 1] == 'K';
    const bool heading = !letters && k > 0 && SideLine(word[k - 1]) &&
                         std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(k), BoardSign);
    if (run > 1 && !king && !heading) return false;
    letters = true;
    k = end - 1;
  }
  return drawn;
}

// True when a word of the text is written in Icelandic: "ð" or "þ" beside
// an "á", "é", "í", "ó", "ú" or "æ" ("Sigurðardóttir", "Skákþing"). Turkish,
// whose "ğ", "ş", "ı" and "İ" the Western code pages show as "ð", "þ", "ý"
// and "Ý" ("Eskiþehir", "Ýzmir"), writes none of those vowels.
bool WritesIcelandic(const std::vector<uint32_t>& codes) {
  static const std::vector<uint32_t> vowels = CodesOf("áéíóúæ");
  bool edh = false, vowel = false;
  for (size_t k = 0; k <= codes.size(); ++k) {
    if (k == codes.size() || codes[k] == ' ') {
      if (edh && vowel) return true;
      edh = vowel = false;
      continue;
    }
    const uint32_t key = AccentedKey(codes[k]);
    edh = edh || key == 0xF0 || key == 0xFE;
    vowel = vowel || std::find(vowels.begin(), vowels.end(), key) != vowels.end();
  }
  return false;
}

}  // namespace

WordCounts CountWords(std::string_view text, bool drawings, const std::vector<int>* weights) {
  const std::vector<uint32_t> codes = CodesOf(text);
  bool finalSigma = false;
  for (size_t k = 0; k < codes.size() && !finalSigma; ++k)
    finalSigma = codes[k] == 0x03C2 && (k + 1 == codes.size() || !IsLetter(codes[k + 1]));
  const bool icelandic = WritesIcelandic(codes);
  WordCounts counts;
  std::vector<uint32_t> word;
  size_t index = 0;
  auto count = [&] {
    if (word.empty()) return;
    const int weight = weights && index < weights->size() ? (*weights)[index] : 1;
    ++index;
    if (drawings && DrawnWord(word)) {
      word.clear();
      return;
    }
    const auto first = std::find_if(word.begin(), word.end(), IsLetter);
    if (!PlausibleWord(word)) {
      counts.bad += weight;
    } else if (first != word.end()) {
      // No name of a player or a place begins with "ý" (Czech and Slovak
      // write it after consonants only), and "þ" stands inside a word in
      // Icelandic compounds only ("Skákþing"): "Ýzmir" and "Eskiþehir" are
      // Turkish "İzmir" and "Eskişehir" read as Western. In a text written
      // in Icelandic both are its own ("Ýr", "Skákþing").
      const bool thornInside =
          !icelandic &&
          std::find_if(first + 1, word.end(), [](uint32_t c) { return AccentedKey(c) == 0xFE; }) != word.end();
      const bool yFirst = !icelandic && AccentedKey(*first) == 0xFD;
      // Nor does an accented capital stand inside a word beside a small
      // letter ("RenŽ" and "JŸrgen" are Macintosh "René" and "Jürgen" read
      // as Western).
      auto lower = [](uint32_t c) { return u_islower(static_cast<UChar32>(c)) != 0; };
      bool capitalInside = false;
      for (auto at = first + 1; at != word.end() && !capitalInside; ++at)
        capitalInside = *at >= 0x80 && u_isupper(static_cast<UChar32>(*at)) &&
                        (lower(*(at - 1)) || (at + 1 != word.end() && lower(*(at + 1))));
      // Nor an accented small letter between capitals ("GšNTHER" and
      // "SťREN" are the DOS "GÜNTHER" and "SØREN" read as Central European).
      auto upper = [](uint32_t c) { return u_isupper(static_cast<UChar32>(c)) != 0; };
      for (auto at = first + 1; at + 1 < word.end() && !capitalInside; ++at)
        capitalInside = *at >= 0x80 && lower(*at) && upper(*(at - 1)) && upper(*(at + 1));
      // Nor is a name written with a dash or a sign such as "•" or "†" right
      // after its letters: "Niccol• Cant—" is the Italian "Niccolò Cantù"
      // of a DOS file read as Western.
      bool signAfter = false;
      for (auto at = first + 1; at != word.end() && !signAfter; ++at)
        signAfter = IsLetter(*(at - 1)) && *at >= 0x80 && !IsLetter(*at) && !ClosesWord(*at);
      // No Cyrillic name begins with a hard or soft sign or "ы": "Ъѓсюъ" is
      // the Russian "Кубок" of a Windows-1251 file read as ISO-8859-5.
      const uint32_t firstSmall = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(*first)));
      const bool signFirst = firstSmall == 0x44A || firstSmall == 0x44B || firstSmall == 0x44C;
      counts.unlikely += yFirst || thornInside || capitalInside || signAfter || signFirst ||
                                 OddGreek(word, finalSigma)
                             ? weight
                             : 0;
      const bool small = std::all_of(first + 1, word.end(), [](uint32_t c) {
        return !IsLetter(c) || u_islower(static_cast<UChar32>(c));
      });
      counts.names += u_isupper(static_cast<UChar32>(*first)) && small && first + 1 != word.end() ? weight : 0;
    }
    word.clear();
  };
  for (uint32_t c : codes) {
    if (c == ' ') count();
    else word.push_back(c);
  }
  count();
  return counts;
}


namespace {

// How many of the alphabets it takes to write every one of the letters,
// counted greedily; letters no alphabet holds count as one more.
int AlphabetsFor(std::vector<uint32_t> left, const Alphabets& alphabets) {
  int needed = 0;
  while (!left.empty()) {
    size_t most = 0;
    const std::vector<uint32_t>* pick = nullptr;
    for (const auto& alphabet : alphabets) {
      const auto n = static_cast<size_t>(std::count_if(left.begin(), left.end(), [&alphabet](uint32_t c) {
        return std::find(alphabet.begin(), alphabet.end(), c) != alphabet.end();
      }));
      if (n > most) {
        most = n;
        pick = &alphabet;
      }
    }
    ++needed;
    if (!pick) break;  // letters no alphabet holds: counted once, as the words' check counts them
    std::erase_if(left, [pick](uint32_t c) { return std::find(pick->begin(), pick->end(), c) != pick->end(); });
  }
  return needed;
}

}  // namespace

int AlphabetsNeeded(std::string_view text) {
  std::vector<uint32_t> left;
  for (uint32_t c : CodesOf(text)) {
    if (c < 0x80 || !IsLetter(c)) continue;
    UErrorCode err = U_ZERO_ERROR;
    if (uscript_getScript(static_cast<UChar32>(c), &err) != USCRIPT_LATIN) continue;
    const uint32_t key = AccentedKey(c);
    if (std::find(left.begin(), left.end(), key) == left.end()) left.push_back(key);
  }
  return AlphabetsFor(std::move(left), LatinAlphabets());
}

int CyrillicAlphabetsNeeded(std::string_view text) {
  std::vector<uint32_t> left = CyrillicExtras(CodesOf(text), true);
  std::sort(left.begin(), left.end());
  left.erase(std::unique(left.begin(), left.end()), left.end());
  return AlphabetsFor(std::move(left), CyrillicAlphabets());
}

}  // namespace m8
