#include "core/textdetect.h"

#include "core/textwords.h"

#include <unicode/ucsdet.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace m8 {

namespace {

// ---- detection ----------------------------------------------------------------

// The detector and the check read at most this much of a file: the words of
// a large collection that hold letters above ASCII repeat the same names.
constexpr size_t kMaxSampleBytes = 64u << 10;

// The words with letters beyond ASCII of a file of two or three players'
// names: too few to tell a second language among them from a wrong reading.
constexpr size_t kFewNameWords = 6;

// A detector's confidence (0..100) below which its choice is not taken as sure.
constexpr int32_t kSureConfidence = 20;

bool IsWordByte(unsigned char c) { return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasHighByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Calls f(word) for each run of letters and bytes above ASCII.
template <class F>
void ForEachWord(std::string_view bytes, F&& f) {
  for (size_t i = 0; i < bytes.size();) {
    if (!IsWordByte(static_cast<unsigned char>(bytes[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < bytes.size() && IsWordByte(static_cast<unsigned char>(bytes[j]))) ++j;
    f(bytes.substr(i, j - i));
    i = j;
  }
}

// Length of the result of a drawn game written with a one-byte sign, a byte
// above ASCII, "-" and the same byte ("½-½"), standing alone at `i`; or 0.
size_t ResultSignAt(std::string_view bytes, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (i + 2 >= bytes.size() || at(i) < 0x80 || bytes[i + 1] != '-' || at(i + 2) != at(i)) return 0;
  const bool alone = (i == 0 || !IsWordByte(at(i - 1))) && (i + 3 == bytes.size() || !IsWordByte(at(i + 3)));
  return alone ? 3 : 0;
}

// The words (runs of bytes between ASCII signs, digits and blanks) that hold a
// byte above ASCII, one blank after each, and the results written with a
// sign ("½-½"), each as one word. Tags, move numbers and squares, all ASCII,
// would drown the few letters that tell a code page.
std::string HighWords(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  while (i < bytes.size() && out.size() < kMaxSampleBytes) {
    if (const size_t result = ResultSignAt(bytes, i); result > 0 && out.size() + result < kMaxSampleBytes) {
      out.append(bytes.substr(i, result));
      out += ' ';
      i += result;
      continue;
    }
    if (!IsWordByte(static_cast<unsigned char>(bytes[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    bool high = false;
    while (j < bytes.size() && IsWordByte(static_cast<unsigned char>(bytes[j]))) {
      high = high || static_cast<unsigned char>(bytes[j]) >= 0x80;
      ++j;
    }
    if (high) {
      out.append(bytes.substr(i, std::min(j - i, kMaxSampleBytes - out.size())));
      out += ' ';
    }
    i = j;
  }
  return out;
}

// How many results of the sample written with a sign the code page shows
// with another character than "½" (ISO-8859-5 reads the "½-½" of a Greek
// file as "Н-Н"): each counts as an implausible word.
int MisreadResults(std::string_view sample, CodePage page) {
  int misread = 0;
  for (size_t i = 0; i < sample.size(); ++i)
    if (ResultSignAt(sample, i) > 0 && CodePageToUtf8(sample.substr(i, 1), page) != "\xC2\xBD") ++misread;
  return misread;
}

// The Western and Central European DOS code pages, whose programs and
// users drew boards and frames with their line and block signs ("╔══╗
// ║░▒║"): such words count as written in them. (CP866 is left out: it shows
// the capitals of the other Cyrillic code pages as such signs, and weighs
// as the common code pages do.)
bool DrawsBoards(CodePage page) {
  switch (page) {
    case CodePage::Cp437:
    case CodePage::Cp850:
    case CodePage::Cp852:
    case CodePage::Cp865: return true;
    default: return false;
  }
}

// The words of the sample as the code page shows them (`shown`), counted.
WordCounts CountShownWords(std::string_view shown, CodePage page) { return CountWords(shown, DrawsBoards(page)); }

// How many words of the sample would read implausibly in the code page.
int ImplausibleWords(std::string_view sample, CodePage page) {
  return CountShownWords(CodePageToUtf8(sample, page), page).bad + MisreadResults(sample, page);
}

// The code page of a name the detector reports, or Count for one the
// program does not read (several bytes a character, EBCDIC). Latin-1 and
// Latin-5 read as the Windows code pages that add quotes, dashes and the euro
// where they have control characters.
CodePage PageOfDetectorName(std::string_view name) {
  auto same = [name](std::string_view other) {
    return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
  };
  if (same("ISO-8859-1")) return CodePage::Windows1252;
  if (same("ISO-8859-9")) return CodePage::Windows1254;
  if (same("ISO-8859-8-I")) return CodePage::Iso8859_8;
  for (int p = 0; p < static_cast<int>(CodePage::Count); ++p) {
    const auto page = static_cast<CodePage>(p);
    if (page != CodePage::Latin1 && (same(CodePageIcuName(page)) || same(CodePageOtherName(page)))) return page;
  }
  return CodePage::Count;
}

// Of two readings alike in every other way, the one collections are more
// often written in: Western Windows first, then the Windows code pages in
// their order with the other Cyrillic ones beside Windows-1251 (Russian
// collections are many), then the others.
int Preference(CodePage page) {
  if (page == CodePage::Windows1252) return -1;
  constexpr CodePage kCyrillic[] = {CodePage::Koi8R, CodePage::Cp866, CodePage::Iso8859_5, CodePage::Koi8U};
  const auto cyrillic = std::find(std::begin(kCyrillic), std::end(kCyrillic), page);
  if (cyrillic == std::end(kCyrillic)) return static_cast<int>(page) * 8;
  return static_cast<int>(CodePage::Windows1251) * 8 + 1 + static_cast<int>(cyrillic - std::begin(kCyrillic));
}

struct Candidate {
  CodePage page;
  int32_t confidence;
  int bad = 0;
  int alphabets = 0;
  bool fromIcu = false;  // ICU's detector named it
  int unlikely = 0;
  int names = 0;
  std::string shown = {};  // the sample as this code page shows it
  int cyrillic = 0;        // alphabets of Cyrillic letters it takes
};

// The detector's one-byte candidates, best first.
std::vector<Candidate> DetectorCandidates(std::string_view sample) {
  std::vector<Candidate> out;
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  if (U_FAILURE(err)) return out;
  ucsdet_setText(det, sample.data(), static_cast<int32_t>(sample.size()), &err);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(det, &count, &err);
  for (int32_t i = 0; U_SUCCESS(err) && i < count; ++i) {
    UErrorCode e = U_ZERO_ERROR;
    const char* name = ucsdet_getName(matches[i], &e);
    const int32_t confidence = ucsdet_getConfidence(matches[i], &e);
    if (U_FAILURE(e) || !name) continue;
    const CodePage page = PageOfDetectorName(name);
    if (page == CodePage::Count) continue;
    if (std::none_of(out.begin(), out.end(), [page](const Candidate& c) { return c.page == page; }))
      out.push_back({page, confidence, 0, 0, true});
  }
  ucsdet_close(det);
  return out;
}

// The code page uchardet names for the sample, or Count for none the
// program reads.
CodePage SecondOpinion(std::string_view sample) {
  uchardet_t detector = uchardet_new();
  if (!detector) return CodePage::Count;
  CodePage page = CodePage::Count;
  if (uchardet_handle_data(detector, sample.data(), sample.size()) == 0) {
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    page = PageOfDetectorName(name ? name : "");
  }
  uchardet_delete(detector);
  return page;
}

// RuledOut on the words of a file with letters beyond ASCII (HighWords).
bool RuledOutSample(std::string_view sample, CodePage page) {
  for (char c : sample)
    if (!CodePageAssigns(page, static_cast<unsigned char>(c))) return true;
  for (size_t i = 0; i < sample.size();) {
    size_t end = sample.find(' ', i);
    if (end == std::string::npos) end = sample.size();
    UScriptCode script = USCRIPT_COMMON;
    for (uint32_t code : CodesOf(CodePageToUtf8(sample.substr(i, end - i), page))) {
      if (u_charType(static_cast<UChar32>(code)) == U_CONTROL_CHAR) return true;
      if (!IsLetter(code)) continue;
      UErrorCode err = U_ZERO_ERROR;
      const UScriptCode s = uscript_getScript(static_cast<UChar32>(code), &err);
      if (s == USCRIPT_COMMON || s == USCRIPT_INHERITED) continue;
      if (script != USCRIPT_COMMON && s != script) return true;
      script = s;
    }
    i = end + 1;
  }
  return false;
}

// ---- the steps of the detection ----------------------------------------------

// Code pages seldom used for a collection (Nordic, Esperanto, Vietnamese,
// and ISO-8859-16, whose Romanian letters with a comma below stand where
// the Central European code pages that Romanian collections are mostly
// written in have them with a cedilla): uchardet names them on a few
// letters of Romanian or Albanian names.
bool Seldom(CodePage page) {
  return page == CodePage::Iso8859_3 || page == CodePage::Iso8859_4 || page == CodePage::Iso8859_10 ||
         page == CodePage::Windows1258 || page == CodePage::Iso8859_16;
}

// The code pages of DOS and of older Macintosh programs, whose bytes are
// letters and signs nearly all: they read most files as some letters, so
// they stand for a file only where they read it more plausibly than every
// other code page. (CP866, the Cyrillic one most DOS collections used,
// weighs as the others do.)
bool OldMachinePage(CodePage page) {
  switch (page) {
    case CodePage::MacRoman:
    case CodePage::MacCentralEurope:
    case CodePage::MacCyrillic:
    case CodePage::Cp437:
    case CodePage::Cp850:
    case CodePage::Cp852:
    case CodePage::Cp865: return true;
    default: return false;
  }
}

// Step 1: the readings weighed. The detector's, then those it does not weigh
// (it knows no Baltic, DOS or Macintosh code page) or may rank low on a few
// names; one that differs from a reading the detector weighs in a few
// letters only takes a point less than that one. Then uchardet's, which
// weighs the letters of more languages (Baltic, Hungarian, Romanian,
// Hebrew) and reads short samples better: a seldom used code page it names
// stands for its letters only when a common code page shows them alike
// (ISO-8859-4 showing the "ņ" of ISO-8859-10 is no such one: "Logroņo" is
// Spanish), and `second` is then that one.
std::vector<Candidate> GatherCandidates(std::string_view sample, CodePage& second) {
  std::vector<Candidate> candidates = DetectorCandidates(sample);
  struct Extra {
    CodePage page, sibling;
  };
  constexpr Extra kExtras[] = {
      {CodePage::Windows1252, CodePage::Count},      {CodePage::Windows1250, CodePage::Count},
      {CodePage::Windows1254, CodePage::Count},      {CodePage::Windows1257, CodePage::Count},
      {CodePage::Windows1251, CodePage::Count},      {CodePage::Cp866, CodePage::Count},
      {CodePage::Windows1253, CodePage::Iso8859_7},  {CodePage::Iso8859_15, CodePage::Windows1252},
      {CodePage::Koi8U, CodePage::Koi8R},           {CodePage::Iso8859_2, CodePage::Windows1250},
      {CodePage::Iso8859_5, CodePage::Count},       {CodePage::Iso8859_13, CodePage::Windows1257},
      {CodePage::Iso8859_4, CodePage::Count},       {CodePage::MacRoman, CodePage::Count},
      {CodePage::Iso8859_16, CodePage::Iso8859_2},  {CodePage::Cp437, CodePage::Count},
      {CodePage::Cp850, CodePage::Count},           {CodePage::Cp852, CodePage::Count},
      {CodePage::Cp865, CodePage::Count},           {CodePage::MacCentralEurope, CodePage::Count},
      {CodePage::MacCyrillic, CodePage::Count},
  };
  auto find = [&candidates](CodePage page) {
    return std::find_if(candidates.begin(), candidates.end(), [page](const Candidate& c) { return c.page == page; });
  };
  for (const Extra& extra : kExtras) {
    if (find(extra.page) != candidates.end()) continue;
    const auto sibling = find(extra.sibling);
    candidates.push_back({extra.page, sibling == candidates.end() ? 0 : std::max(0, sibling->confidence - 1)});
  }
  second = SecondOpinion(sample);
  if (Seldom(second)) {
    const std::string rare = CodePageToUtf8(sample, second);
    const auto alike = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
      return !Seldom(c.page) && CodePageToUtf8(sample, c.page) == rare;
    });
    second = alike == candidates.end() ? CodePage::Count : alike->page;
  }
  if (second != CodePage::Count && find(second) == candidates.end()) candidates.push_back({second, 0});
  return candidates;
}

// The bytes a code page leaves unassigned or shows as a control character.
bool ShowsNoText(CodePage page, unsigned char byte) {
  static const auto kTables = [] {
    std::array<std::array<bool, 256>, static_cast<size_t>(CodePage::Count)> tables{};
    for (size_t p = 0; p < tables.size(); ++p)
      for (int b = 0; b < 256; ++b) {
        const auto page = static_cast<CodePage>(p);
        const std::vector<uint32_t> codes = CodesOf(CodePageToUtf8(std::string(1, static_cast<char>(b)), page));
        tables[p][static_cast<size_t>(b)] = !CodePageAssigns(page, static_cast<unsigned char>(b)) || codes.empty() ||
                                            u_charType(static_cast<UChar32>(codes[0])) == U_CONTROL_CHAR;
      }
    return tables;
  }();
  return kTables[static_cast<size_t>(page)][byte];
}

// Step 2: the readings that show a control character or a byte the code
// page leaves unassigned are dropped, unless every one does: "J\x81rgen"
// (the "Jürgen" of a DOS file read as Windows-1253) is no name anyone typed.
void DropRuledOut(std::string_view sample, std::vector<Candidate>& candidates) {
  std::array<bool, 256> present{};
  for (char c : sample) present[static_cast<unsigned char>(c)] = true;
  std::vector<Candidate> kept;
  for (Candidate& c : candidates) {
    bool out = false;
    for (int b = 0; b < 256 && !out; ++b)
      out = present[static_cast<size_t>(b)] && ShowsNoText(c.page, static_cast<unsigned char>(b));
    if (!out) kept.push_back(std::move(c));
  }
  if (!kept.empty()) candidates = std::move(kept);
}

// The distinct words of a sample (blank-separated), each once in the order
// they first stand, and how often each stands: a collection repeats its
// names, and each is weighed once.
struct DistinctWords {
  std::string text;          // the words, one blank after each
  std::vector<int> weights;  // how often each stands
};
DistinctWords DistinctWordsOf(std::string_view sample) {
  DistinctWords out;
  std::unordered_map<std::string_view, size_t> index;
  for (size_t i = 0; i < sample.size();) {
    size_t end = sample.find(' ', i);
    if (end == std::string_view::npos) end = sample.size();
    if (end > i) {
      const auto [at, added] = index.emplace(sample.substr(i, end - i), out.weights.size());
      if (added) {
        out.text.append(sample.substr(i, end - i));
        out.text += ' ';
        out.weights.push_back(0);
      }
      ++out.weights[at->second];
    }
    i = end + 1;
  }
  return out;
}

// Step 3: what each reading shows, word by word.
void WeighCandidates(std::string_view sample, const DistinctWords& words, std::vector<Candidate>& candidates) {
  for (Candidate& c : candidates) {
    c.shown = CodePageToUtf8(words.text, c.page);
    const WordCounts counts = CountWords(c.shown, DrawsBoards(c.page), &words.weights);
    c.bad = counts.bad + MisreadResults(sample, c.page);
    c.unlikely = counts.unlikely;
    c.names = counts.names;
    c.alphabets = AlphabetsNeeded(c.shown);
    c.cyrillic = CyrillicAlphabetsNeeded(c.shown);
  }
}

// Fewest implausible words, then fewest unlikely words, then most words
// written as names are, then fewest alphabets (of Latin letters, then of
// Cyrillic ones: "Ђнна Ѓорис" is the Mac Cyrillic "Анна Борис" read as
// Windows-1251). A word that begins or is
// written as no name is ("NiccolÚ" for the Italian "Niccolò" in Mac Roman,
// "“ilina" for the Slovak "Žilina" in ISO-8859-13) tells more than a second
// language among the names: files mix players of neighbouring countries.
bool Plausibler(const Candidate& a, const Candidate& b) {
  if (a.bad != b.bad) return a.bad < b.bad;
  if (a.unlikely != b.unlikely) return a.unlikely < b.unlikely;
  if (a.names != b.names) return a.names > b.names;
  return a.alphabets != b.alphabets ? a.alphabets < b.alphabets : a.cyrillic < b.cyrillic;
}

// Of two readings, the one more plausible, else the one the detector is
// surer of, else the one with more words written as names, else the one
// collections are more often written in.
bool Likelier(const Candidate& a, const Candidate& b) {
  if (Plausibler(a, b) || Plausibler(b, a)) return Plausibler(a, b);
  if (a.confidence != b.confidence) return a.confidence > b.confidence;
  if (a.names != b.names) return a.names > b.names;
  return Preference(a.page) < Preference(b.page);
}

bool ShowsLetterBeyondAscii(const Candidate& c) {
  const std::vector<uint32_t> codes = CodesOf(c.shown);
  return std::any_of(codes.begin(), codes.end(), [](uint32_t code) { return code >= 0x80 && IsLetter(code); });
}

// Step 4: readings set aside. ISO-8859-4 shows the letters of most bytes as
// Baltic ones: it stands only for a file whose every word it reads
// plausibly. A DOS or Macintosh code page stands only for a file it shows
// letters beyond ASCII of, every word plausible and none unlikely, and
// reads more plausibly than every other code page (not for a file gathered
// from files of two code pages, whose every reading shows some words
// wrongly); the most plausible of those set aside is returned, for where it
// reads as plausibly as the reading chosen, that one is not sure.
std::optional<Candidate> SetAside(std::vector<Candidate>& candidates) {
  std::erase_if(candidates, [](const Candidate& c) { return c.page == CodePage::Iso8859_4 && c.bad > 0; });
  auto standsAlone = [&](const Candidate& old) {
    return old.bad == 0 && old.unlikely == 0 && ShowsLetterBeyondAscii(old) && std::all_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
             return OldMachinePage(c.page) || Plausibler(old, c);
           });
  };
  std::vector<bool> aside(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i)
    aside[i] = OldMachinePage(candidates[i].page) && !standsAlone(candidates[i]);
  std::optional<Candidate> alike;
  std::vector<Candidate> kept;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!aside[i]) {
      kept.push_back(std::move(candidates[i]));
    } else if (ShowsLetterBeyondAscii(candidates[i]) && (!alike || Likelier(candidates[i], *alike))) {
      alike = std::move(candidates[i]);
    }
  }
  candidates = std::move(kept);
  return alike;
}

// Step 5: the likeliest reading. ISO-8859-4, seldom used, does not win on
// fewer alphabets alone over the likeliest other reading where uchardet,
// which weighs it, names another one ("Iaēi Žilina" and "Krakķw" for the
// Romanian, Slovak and Polish "Iaşi Žilina" and "Kraków" of a Central
// European file), or where it shows no letter of its own, none that the
// Central European and Western code pages lack: "Gyõr Žilina" is the
// Hungarian and Slovak "Győr Žilina" of a Central European file, its
// letters theirs.
std::vector<Candidate>::const_iterator Likeliest(const std::vector<Candidate>& candidates, CodePage second) {
  auto best = std::min_element(candidates.begin(), candidates.end(), Likelier);
  auto showsOwnLetter = [](const Candidate& c) {
    const std::vector<uint32_t> codes = CodesOf(c.shown);
    return std::any_of(codes.begin(), codes.end(), [&](uint32_t c) {
      return c >= 0x80 && IsLetter(c) && !CodePageHas(CodePage::Iso8859_2, c) && !CodePageHas(CodePage::Windows1252, c);
    });
  };
  if (best != candidates.end() && best->page == CodePage::Iso8859_4 &&
      (second != CodePage::Count || !showsOwnLetter(*best))) {
    auto rival = candidates.end();
    for (auto c = candidates.begin(); c != candidates.end(); ++c)
      if (c->page != CodePage::Iso8859_4 && (rival == candidates.end() || Likelier(*c, *rival))) rival = c;
    if (rival != candidates.end() && rival->bad == best->bad && rival->unlikely == best->unlikely &&
        rival->names == best->names)
      best = rival;
  }
  return best;
}

// Step 6: where the detectors disagree, uchardet's reading is taken when its
// words are as plausible: on short samples ICU leans on Western letters
// ("Szõke" for "Szőke") and knows no Baltic code page. But names are
// written with a capital and small letters: uchardet's Arabic for two
// Cyrillic letters ("ثو" for "Ли") does not win over a reading whose words
// are written so. Nor does its DOS or Macintosh reading win on no more
// than that: it names Mac Central European for the Portuguese "Taça" of
// a Mac Roman file, which reads as "Taća" just as well.
std::vector<Candidate>::const_iterator WithSecondOpinion(const std::vector<Candidate>& candidates,
                                                          std::vector<Candidate>::const_iterator best,
                                                          CodePage second) {
  const auto other = std::find_if(candidates.begin(), candidates.end(),
                                  [second](const Candidate& c) { return c.page == second; });
  if (other == candidates.end() || other->shown == best->shown) return best;
  if (OldMachinePage(other->page) && !Plausibler(*other, *best)) return best;
  return !Plausibler(*best, *other) && other->names >= best->names ? other : best;
}

// Step 7: whether the reading chosen is sure. Only when both detectors
// agree on it (uchardet names it, and ICU's first choice shows the same
// letters, or reads the words less plausibly, or there is none), its words
// all read plausibly, and either ICU is fairly confident of it or no other
// reading shows plausible words; and no other reading nearly as likely
// shows other letters, nor one in accented Latin letters as plausible, nor
// a close relative of it as plausible (in a file of a few names, one that
// takes one language more); and no DOS or Macintosh reading set aside is as
// plausible with other letters.
bool IsSure(const DistinctWords& words, const std::vector<Candidate>& candidates, const Candidate& best,
            CodePage second, const std::optional<Candidate>& oldAlike) {
  const std::string& shown = best.shown;
  const auto other = std::find_if(candidates.begin(), candidates.end(),
                                  [second](const Candidate& c) { return c.page == second; });
  const auto icuFirst = std::find_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.fromIcu; });
  const bool icuAgrees = icuFirst == candidates.end() || Plausibler(best, *icuFirst) || icuFirst->shown == shown;
  const bool secondAgrees = other != candidates.end() && other->shown == shown;
  bool sure = secondAgrees && icuAgrees && best.bad == 0;
  bool alone = true;  // no other reading shows plausible words, none unlikely but where this one does
  const bool fewNames = words.weights.size() <= kFewNameWords;
  const std::vector<CodePage> relatives = CloseRelatives(best.page);
  for (const Candidate& c : candidates) {
    if (c.page == best.page || c.shown == shown) continue;
    if (c.bad == 0 && c.unlikely <= best.unlikely) alone = false;
    if (c.bad <= best.bad && c.unlikely <= best.unlikely && c.confidence * 2 >= best.confidence) sure = false;
    // "Plzeò Noël" reads as well as "Plzeň Noël", however little the
    // detectors weigh it.
    if (best.alphabets > 0 && c.alphabets > 0 && !Plausibler(best, c)) sure = false;
    // Nor where a reading in other letters is as plausible: a name in
    // capitals reads as Greek as well as Cyrillic ("ΡΕΠΓΕΙ" for "СЕРГЕЙ").
    if (c.bad <= best.bad && !Plausibler(best, c) && ShowsLetterBeyondAscii(c)) sure = false;
    // KOI8-U reads a Russian KOI8-R file as well, but for a letter or two.
    if (std::find(relatives.begin(), relatives.end(), c.page) != relatives.end() && !Plausibler(best, c))
      sure = false;
    // A Croatian and a German name, "Kovačević Müller", take two alphabets
    // where their Western reading "Kovaèeviæ Müller" takes one.
    if (fewNames && !Seldom(c.page) && best.alphabets > 0 && c.alphabets > 0 &&
        c.alphabets <= best.alphabets + 1 && c.bad <= best.bad && c.unlikely <= best.unlikely &&
        c.names >= best.names)
      sure = false;
  }
  if (best.confidence < kSureConfidence && !alone) sure = false;
  if (oldAlike && !Plausibler(best, *oldAlike) && oldAlike->shown != shown) sure = false;
  // A reading that shows signs only, where another shows letters as
  // plausible, is a guess: "Niccol• Cant—" may be the "Niccolò Cantù" of a
  // DOS file.
  if (!ShowsLetterBeyondAscii(best)) {
    auto lettered = [&](const Candidate& c) { return c.bad <= best.bad && ShowsLetterBeyondAscii(c); };
    if (std::any_of(candidates.begin(), candidates.end(), lettered) || (oldAlike && lettered(*oldAlike))) sure = false;
  }
  return sure;
}

// Step 8: the rivals: the readings that show the same letters as the one
// chosen, which no byte tells apart; when unsure, every other reading as
// plausible; and when sure, every other reading in accented Latin letters
// as plausible but for the number of languages its letters take, for a
// second language among the names cannot be told from a wrong reading.
std::vector<CodePage> RivalsOf(const std::vector<Candidate>& candidates, const Candidate& best, bool sure) {
  std::vector<CodePage> rivals;
  for (const Candidate& c : candidates) {
    if (c.page == best.page || c.bad > best.bad) continue;
    if (!sure || c.shown == best.shown ||
        (best.alphabets > 0 && c.alphabets > 0 && c.unlikely <= best.unlikely && c.names >= best.names))
      rivals.push_back(c.page);
  }
  return rivals;
}

}  // namespace

std::vector<CodePage> CloseRelatives(CodePage page) {
  static const std::vector<std::vector<CodePage>> kFamilies = {
      {CodePage::Koi8R, CodePage::Koi8U},
      {CodePage::Windows1250, CodePage::Iso8859_2, CodePage::Iso8859_16},
      {CodePage::Windows1253, CodePage::Iso8859_7},
      {CodePage::Windows1257, CodePage::Iso8859_13, CodePage::Iso8859_4},
      {CodePage::Windows1252, CodePage::Latin1, CodePage::Iso8859_15},
      {CodePage::Windows1254, CodePage::Iso8859_9},
      {CodePage::Windows1255, CodePage::Iso8859_8},
      {CodePage::Windows1256, CodePage::Iso8859_6},
      {CodePage::Cp437, CodePage::Cp850, CodePage::Cp865},
  };
  std::vector<CodePage> out;
  for (const auto& family : kFamilies)
    if (std::find(family.begin(), family.end(), page) != family.end())
      for (CodePage other : family)
        if (other != page) out.push_back(other);
  return out;
}

CodePageGuess DetectCodePage(std::string_view bytes) {
  const std::string sample = HighWords(bytes);
  CodePage second = CodePage::Count;
  std::vector<Candidate> candidates = GatherCandidates(sample, second);
  const DistinctWords words = DistinctWordsOf(sample);
  DropRuledOut(words.text, candidates);
  WeighCandidates(sample, words, candidates);
  const std::optional<Candidate> oldAlike = SetAside(candidates);
  if (candidates.empty()) return {};
  const auto best = WithSecondOpinion(candidates, Likeliest(candidates, second), second);
  const bool sure = IsSure(words, candidates, *best, second, oldAlike);
  return {best->page, sure, RivalsOf(candidates, *best, sure)};
}


bool RuledOut(std::string_view bytes, CodePage page) { return RuledOutSample(HighWords(bytes), page); }

std::vector<CodePage> ReadingsToAgreeWith(const CodePageGuess& guess, std::string_view file) {
  const std::string sample = HighWords(file);
  const std::string shown = CodePageToUtf8(sample, guess.page);
  std::vector<CodePage> readings = {guess.page};
  auto add = [&](CodePage page) {
    if (std::find(readings.begin(), readings.end(), page) == readings.end()) readings.push_back(page);
  };
  for (CodePage rival : guess.rivals) add(rival);
  for (size_t i = 0; i < readings.size(); ++i)
    for (CodePage relative : CloseRelatives(readings[i]))
      if (!RuledOutSample(sample, relative)) add(relative);
  // Where the guess is sure, the readings whose every word reads as
  // written, none beginning or written as no name is, with as many words
  // written as names are: "Skákþing Þórður" and "Skįkžing Žóršur" both.
  const DistinctWords words = DistinctWordsOf(sample);
  const int names = CountShownWords(CodePageToUtf8(words.text, guess.page), guess.page).names;
  auto plausible = [&](CodePage page) {
    const WordCounts counts = CountShownWords(CodePageToUtf8(words.text, page), page);
    return counts.bad + MisreadResults(words.text, page) == 0 && counts.unlikely == 0 && counts.names >= names;
  };
  for (int p = 0; p < static_cast<int>(CodePage::Count); ++p) {
    const auto page = static_cast<CodePage>(p);
    if (CodePageToUtf8(sample, page) == shown || (!RuledOutSample(sample, page) && (!guess.sure || plausible(page))))
      add(page);
  }
  return readings;
}

std::optional<std::string> BytesJoiningFile(std::string_view text, const CodePageGuess& guess, std::string_view file) {
  const std::vector<CodePage> readings = ReadingsToAgreeWith(guess, file);
  // The readings a word of the file may have been shown or typed in: a
  // player added again as the program showed him, or as his name is
  // written in a plausible reading.
  std::vector<CodePage> shownIn = {guess.page};
  shownIn.insert(shownIn.end(), guess.rivals.begin(), guess.rivals.end());
  // The text cut into its words with letters beyond ASCII and what stands
  // between them; a word some plausible reading of the file shows with
  // other letters keeps the bytes it has in each reading, of which one must
  // stand in the file already.
  struct Piece {
    std::string bytes;                  // when settled
    std::vector<std::string> ifInFile;  // else: its bytes in each reading that has them
  };
  std::vector<Piece> pieces;
  std::set<std::string, std::less<>> sought;
  size_t at = 0;
  bool lacking = false;
  ForEachWord(text, [&](std::string_view word) {
    const size_t begin = static_cast<size_t>(word.data() - text.data());
    pieces.push_back({std::string(text.substr(at, begin - at)), {}});
    at = begin + word.size();
    if (!HasHighByte(word)) {
      pieces.push_back({std::string(word), {}});
      return;
    }
    if (FitsCodePage(word, guess.page)) {
      std::string bytes = Utf8ToCodePage(word, guess.page);
      if (std::all_of(readings.begin(), readings.end(),
                      [&](CodePage reading) { return CodePageToUtf8(bytes, reading) == word; })) {
        pieces.push_back({std::move(bytes), {}});
        return;
      }
    }
    Piece piece;
    for (CodePage page : shownIn)
      if (FitsCodePage(word, page)) {
        piece.ifInFile.push_back(Utf8ToCodePage(word, page));
        sought.insert(piece.ifInFile.back());
      }
    lacking = lacking || piece.ifInFile.empty();
    pieces.push_back(std::move(piece));
  });
  if (lacking) return std::nullopt;
  pieces.push_back({std::string(text.substr(at)), {}});
  // The sought words that stand in the file, in one pass over it: they read
  // there as they will read in the new game, whichever reading is right.
  std::set<std::string, std::less<>> found;
  if (!sought.empty())
    ForEachWord(file, [&](std::string_view word) {
      if (const auto hit = sought.find(word); hit != sought.end()) found.insert(*hit);
    });
  std::string out;
  out.reserve(text.size());
  for (const Piece& piece : pieces) {
    if (piece.ifInFile.empty()) {
      out += piece.bytes;
      continue;
    }
    const auto stands = std::find_if(piece.ifInFile.begin(), piece.ifInFile.end(),
                                     [&](const std::string& bytes) { return found.count(bytes) > 0; });
    if (stands == piece.ifInFile.end()) return std::nullopt;
    out += *stands;
  }
  return out;
}

std::string DecodeForeignText(std::string_view bytes) { return ReadForeignText(bytes, {}).text; }

std::string ReadingName(const TextReading& reading) {
  switch (reading.kind) {
    case TextReading::Kind::Utf8:
      return reading.page < CodePage::Count ? "UTF-8 and " + std::string(CodePageName(reading.page)) : "UTF-8";
    case TextReading::Kind::Utf16LE: return "UTF-16LE";
    case TextReading::Kind::Utf16BE: return "UTF-16BE";
    case TextReading::Kind::OneByte: break;
  }
  return std::string(CodePageName(reading.page));
}

bool ForeignText::Mixed() const {
  const Part* first = nullptr;
  for (const Part& part : parts) {
    if (part.plain) continue;
    if (first && !(part.reading == first->reading)) return true;
    first = first ? first : &part;
  }
  return false;
}

const TextReading& ForeignText::ReadingAt(size_t textOffset) const {
  static const TextReading kUtf8;
  const auto after = std::upper_bound(parts.begin(), parts.end(), textOffset,
                                      [](size_t at, const Part& p) { return at < p.textBegin; });
  return after == parts.begin() ? kUtf8 : std::prev(after)->reading;
}

namespace {

// True when the UTF-16 units of the bytes read as text: characters of
// Unicode that are no control (but tabs and line ends), no private or
// unassigned one, and surrogates only in their pairs, save one in 64.
bool ReadsAsUtf16Text(std::string_view bytes, bool littleEndian) {
  const size_t units = bytes.size() / 2;
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<uint32_t>(littleEndian ? (b << 8 | a) : (a << 8 | b));
  };
  size_t odd = 0;
  for (size_t i = 0; i < units; ++i) {
    const uint32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      ++i;
      continue;
    }
    const int8_t type = u_charType(static_cast<UChar32>(c));
    const bool control = type == U_CONTROL_CHAR && c != '\t' && c != '\r' && c != '\n';
    odd += control || type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE ? 1 : 0;
  }
  return odd * 64 <= units;
}

// UTF-16 without a byte-order mark, told by its NUL bytes: text of Latin
// letters, digits and signs in UTF-16 has a NUL as every other byte, on the
// same side of each pair, and no text of one byte a character has NULs at
// all. Utf16LE or Utf16BE when at least three pairs in four of the file's
// head have their NUL on one side and at most one in sixteen on the other
// (the characters U+0100, U+0400...); or, for a file mostly in other
// letters (Cyrillic, Greek), when one pair in eight has it so (the tags,
// digits and line ends) and its pairs read as characters of text.
// Utf8 (not UTF-16) otherwise.
TextReading::Kind Utf16ByItsNuls(std::string_view bytes) {
  const size_t pairs = std::min(bytes.size(), kMaxSampleBytes) / 2;
  if (pairs < 2) return TextReading::Kind::Utf8;
  size_t evenNuls = 0, oddNuls = 0;
  for (size_t i = 0; i < pairs; ++i) {
    evenNuls += bytes[2 * i] == '\0' ? 1 : 0;
    oddNuls += bytes[2 * i + 1] == '\0' ? 1 : 0;
  }
  if (oddNuls * 4 >= pairs * 3 && evenNuls * 16 <= pairs) return TextReading::Kind::Utf16LE;
  if (evenNuls * 4 >= pairs * 3 && oddNuls * 16 <= pairs) return TextReading::Kind::Utf16BE;
  const std::string_view head = bytes.substr(0, pairs * 2);
  if (oddNuls * 8 >= pairs && evenNuls * 16 <= pairs && ReadsAsUtf16Text(head, true))
    return TextReading::Kind::Utf16LE;
  if (evenNuls * 8 >= pairs && oddNuls * 16 <= pairs && ReadsAsUtf16Text(head, false))
    return TextReading::Kind::Utf16BE;
  return TextReading::Kind::Utf8;
}

// Letters a word of the bytes (a run of letters and bytes above ASCII)
// holds when it reads as a word of UTF-8: valid UTF-8, with a byte above
// ASCII, of letters that form a plausible word; 0 when it does not. Bytes of
// a code page seldom form such a word: its bytes above ASCII would have to
// pair up as UTF-8 does, into letters one language writes together.
size_t Utf8WordLetters(std::string_view word) {
  if (!HasHighByte(word) || !IsValidUtf8(word)) return 0;
  const std::vector<uint32_t> codes = CodesOf(word);
  const bool letters = std::all_of(codes.begin(), codes.end(), [](uint32_t c) { return c < 0x80 || IsLetter(c); });
  return letters && PlausibleWord(codes) ? codes.size() : 0;
}

// Calls f(begin, end, utf8) for each word of the bytes that holds a byte
// above ASCII; utf8 tells whether it is a UTF-8 word. A word of one letter
// (an initial) counts only beside a UTF-8 word of two letters or more: alone
// it may be a pair of a code page, such as KOI8-R's "её", the bytes of "ţ".
template <class F>
void ForEachHighWord(std::string_view bytes, F&& f) {
  bool longWord = false;
  for (int pass = 0; pass < 2; ++pass)
    ForEachWord(bytes, [&](std::string_view word) {
      if (!HasHighByte(word)) return;
      const size_t letters = Utf8WordLetters(word);
      const auto begin = static_cast<size_t>(word.data() - bytes.data());
      if (pass == 0)
        longWord = longWord || letters >= 2;
      else
        f(begin, begin + word.size(), letters >= 2 || (letters == 1 && longWord));
    });
}

// The bytes with their UTF-8 words blanked out.
std::string WithoutUtf8Words(std::string_view bytes) {
  std::string out(bytes);
  ForEachHighWord(bytes, [&out](size_t begin, size_t end, bool utf8) {
    if (utf8) std::fill(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(end), ' ');
  });
  return out;
}

// The bytes to UTF-8: the UTF-8 words as they are, the rest in the code page.
void AppendUtf8Words(std::string& out, std::string_view bytes, CodePage page) {
  size_t at = 0;
  ForEachHighWord(bytes, [&](size_t begin, size_t end, bool utf8) {
    if (!utf8) return;
    AppendCodePageText(out, bytes.substr(at, begin - at), page);
    out.append(bytes.substr(begin, end - begin));
    at = end;
  });
  AppendCodePageText(out, bytes.substr(at), page);
}

// What is known of the words of a file's parts: a collection repeats its
// names, so each word is checked once in the file's reading, and the
// detector asked once for the words of a part.
struct PartMemo {
  std::unordered_map<std::string, bool> plausible;
  std::unordered_map<std::string, TextReading> asked;
};

// The reading of one part of a file that is not all UTF-8.
TextReading PartReading(std::string_view part, const CodePageGuess& file, PartMemo& memo) {
  const TextReading fileReading{TextReading::Kind::OneByte, file.page};
  if (IsValidUtf8(part)) return HasHighByte(part) ? TextReading{} : fileReading;
  std::string sample = HighWords(part);
  // The file's reading stands for a part whose words it shows as written.
  bool plausible = true;
  for (size_t i = 0; i < sample.size() && plausible;) {
    const size_t end = sample.find(' ', i);
    std::string word = sample.substr(i, end - i);
    const auto known = memo.plausible.find(word);
    plausible = known != memo.plausible.end() ? known->second : ImplausibleWords(word, file.page) == 0;
    if (known == memo.plausible.end()) memo.plausible.emplace(std::move(word), plausible);
    i = end + 1;
  }
  if (plausible) return fileReading;
  auto& asked = memo.asked;
  if (const auto known = asked.find(sample); known != asked.end()) return known->second;
  const CodePageGuess own = DetectCodePage(sample);
  const auto& rivals = own.rivals;
  const bool fileAlike = own.page == file.page || CodePageToUtf8(sample, own.page) == CodePageToUtf8(sample, file.page);
  const bool tie = !own.sure && std::find(rivals.begin(), rivals.end(), file.page) != rivals.end();
  const TextReading reading = fileAlike || tie ? fileReading : TextReading{TextReading::Kind::OneByte, own.page};
  asked.emplace(std::move(sample), reading);
  return reading;
}

}  // namespace

ForeignText ReadForeignText(std::string_view bytes, const std::vector<size_t>& partStarts) {
  ForeignText out;
  const bool markLe = bytes.substr(0, 2) == "\xFF\xFE", markBe = bytes.substr(0, 2) == "\xFE\xFF";
  const TextReading::Kind unmarked = markLe || markBe ? TextReading::Kind::Utf8 : Utf16ByItsNuls(bytes);
  const bool le = markLe || unmarked == TextReading::Kind::Utf16LE;
  if (le || markBe || unmarked == TextReading::Kind::Utf16BE) {
    out.bom = std::string(bytes.substr(0, markLe || markBe ? 2 : 0));
    const TextReading reading{le ? TextReading::Kind::Utf16LE : TextReading::Kind::Utf16BE};
    out.text = Utf16ToUtf8(bytes.substr(out.bom.size()), le);
    out.parts.push_back({0, 0, reading, !HasHighByte(out.text)});
    return out;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") out.bom = std::string(bytes.substr(0, 3));
  const size_t from = out.bom.size();
  if (IsValidUtf8(bytes.substr(from))) {
    out.text = std::string(bytes.substr(from));
    out.parts.push_back({from, 0, TextReading{}, !HasHighByte(out.text)});
    return out;
  }
  // The parts, and the file's code page over those that are not UTF-8.
  std::vector<std::string_view> pieces;
  size_t begin = from;
  for (size_t start : partStarts) {
    if (start <= begin || start >= bytes.size()) continue;
    pieces.push_back(bytes.substr(begin, start - begin));
    begin = start;
  }
  pieces.push_back(bytes.substr(begin));
  // A part that is not UTF-8 as a whole may still hold words that are (a
  // UTF-8 game with a comment pasted in from an older file): its UTF-8
  // words stay UTF-8, and only its other words take part in the detection.
  std::vector<std::string> legacyOf(pieces.size());
  std::string legacy;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (!IsValidUtf8(pieces[i])) {
      legacyOf[i] = WithoutUtf8Words(pieces[i]);
      legacy += legacyOf[i];
    }
  out.file = DetectCodePage(legacy);
  out.text.reserve(bytes.size() + bytes.size() / 8);
  begin = from;
  PartMemo memo;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    const bool whole = legacyOf[i].empty() || legacyOf[i] == piece;
    TextReading reading = PartReading(whole ? piece : std::string_view(legacyOf[i]), out.file, memo);
    if (!whole) reading = {TextReading::Kind::Utf8, reading.kind == TextReading::Kind::OneByte ? reading.page : out.file.page};
    out.parts.push_back({begin, out.text.size(), reading, !HasHighByte(piece)});
    if (whole && reading.kind == TextReading::Kind::Utf8)
      out.text.append(piece);
    else if (whole)
      AppendCodePageText(out.text, piece, reading.page);
    else
      AppendUtf8Words(out.text, piece, reading.page);
    begin += piece.size();
  }
  return out;
}

}  // namespace m8
