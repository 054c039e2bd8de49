#include "core/files/resultcode.h"

#include <algorithm>
#include <cctype>

#include "core/numtext.h"

namespace m8 {

namespace {

// How a code's winner is written: the first number's side, the second's, a
// draw, a two-point code kept as written, or none.
enum class CodeSide { First, Second, Draw, None };

struct Code {
  const char* text;
  CodeSide side;
};

// The codes written whole, after "½" became "1/2", blanks were dropped and
// letters raised to capitals.
constexpr Code kCodes[] = {
    {"1-0", CodeSide::First},     {"2-0", CodeSide::First},  {"1:0", CodeSide::First}, {"2:0", CodeSide::First},
    {"+/-", CodeSide::First},     {"+-", CodeSide::First},   {"0-1", CodeSide::Second}, {"0-2", CodeSide::Second},
    {"0:1", CodeSide::Second},    {"0:2", CodeSide::Second}, {"-/+", CodeSide::Second}, {"-+", CodeSide::Second},
    {"1/2-1/2", CodeSide::Draw},  {"1/2:1/2", CodeSide::Draw}, {"1-1", CodeSide::Draw},  {"1:1", CodeSide::Draw},
    {"=", CodeSide::Draw},        {"1/2", CodeSide::Draw},   {"\xBD-\xBD", CodeSide::Draw}, {"\xBD", CodeSide::Draw},
    {"0.5-0.5", CodeSide::Draw},  {"*", CodeSide::None},     {"0-0", CodeSide::None},  {"0:0", CodeSide::None},
};

// The codes of the two-point scoring and the open game, written as they are.
constexpr const char* kKept[] = {"1-0", "0-1", "1/2-1/2", "*", "2-0", "0-2", "1-1", "0-0"};

std::string Squeezed(std::string_view text) {
  std::string r = ToUpper(HalvesAsDigits(Trim(text)));
  r.erase(std::remove_if(r.begin(), r.end(), [](char c) { return c == ' ' || c == '\t'; }), r.end());
  return r;
}

// A code written whole: its entry, or none.
const Code* WholeCode(std::string_view text) {
  const std::string r = Squeezed(text);
  for (const Code& c : kCodes)
    if (r == c.text) return &c;
  return nullptr;
}

// A code followed by words of its own ("1-0 (time)", "1 - 0 adj"): the code
// it begins with, or none.
const Code* LeadingCode(std::string_view text) {
  const std::string t = HalvesAsDigits(Trim(text));
  const size_t run = t.find_first_not_of("0123456789/-:+= \t");
  if (run == 0) return nullptr;
  return WholeCode(std::string_view(t).substr(0, run == std::string::npos ? t.size() : run));
}

// The outcome a result in words names: "White wins", "black won on time",
// "White resigns", "Black loses", "Draw agreed"; none for other words.
std::optional<int> WordsOutcome(std::string_view text) {
  std::string r;
  for (char c : Trim(text)) {
    if (c == ' ' || c == '\t' || c == '!' || c == '.') continue;
    r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (StartsWith(r, "draw")) return 0;
  for (const auto& [colour, side] : {std::pair{"white", 1}, std::pair{"black", -1}}) {
    if (!StartsWith(r, colour)) continue;
    const std::string_view verb = std::string_view(r).substr(std::string_view(colour).size());
    if (StartsWith(verb, "win") || StartsWith(verb, "won")) return side;
    if (StartsWith(verb, "los") || StartsWith(verb, "resign")) return -side;
  }
  return std::nullopt;
}

std::optional<int> CodeOutcome(const Code& code, int firstColour) {
  switch (code.side) {
    case CodeSide::First: return firstColour;
    case CodeSide::Second: return -firstColour;
    case CodeSide::Draw: return 0;
    default: return std::nullopt;
  }
}

}  // namespace

int FirstNumberColour(const PositionState& g) {
  if (g.LoadedFirstColour != 0) return g.LoadedFirstColour;
  return StartingColour(g);
}

int StartingColour(const PositionState& g) { return g.VariantRules.BlackStarts == 1 ? -1 : 1; }

int FirstMoverColour(const PositionState& g) { return g.Rules.BlackStarts == 1 ? -1 : 1; }

const char* ColourLetter(int colour) { return colour == 1 ? "W" : "B"; }

int ColourOfLetter(std::string_view letter) {
  const std::string upper = ToUpper(Trim(letter));
  return upper == "W" ? 1 : upper == "B" ? -1 : 0;
}

std::string HalvesAsDigits(std::string_view text) {
  static constexpr std::string_view kHalf = "\xC2\xBD";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kHalf.size()) == kHalf) {
      out += "1/2";
      i += kHalf.size() - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<int> ResultWinner(std::string_view result, int firstColour) {
  if (const Code* code = WholeCode(result)) return CodeOutcome(*code, firstColour);
  if (const Code* code = LeadingCode(result)) return CodeOutcome(*code, firstColour);
  return WordsOutcome(result);
}

std::string ResultCode(int outcome, int firstColour) {
  if (outcome == 0) return "1/2-1/2";
  return outcome == firstColour ? "1-0" : "0-1";
}

std::string PdnStandardResult(std::string_view result, int firstColour) {
  const Code* code = WholeCode(result);
  if (!code) code = LeadingCode(result);
  if (!code) {
    const std::optional<int> words = WordsOutcome(result);
    return words ? ResultCode(*words, firstColour) : std::string("*");
  }
  // The two-point codes and "0-0" stay as they are written.
  const std::string written = Squeezed(code->text);
  std::string dashed = written;
  std::replace(dashed.begin(), dashed.end(), ':', '-');
  for (const char* k : kKept)
    if (dashed == k) return k;
  const std::optional<int> outcome = CodeOutcome(*code, firstColour);
  return outcome ? ResultCode(*outcome, firstColour) : std::string("*");
}

}  // namespace m8
