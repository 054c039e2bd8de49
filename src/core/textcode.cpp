/*
 * Converts text between the UTF-8 kept in memory and the one-byte code pages, UTF-16 and the
 * program's own file formats. Each code page's bytes 0x80..0xFF are held in a HighTable, built
 * once on first use from ICU converters or from the built-in Latin-1 and ISO-8859-16 data. CodeOf
 * reads a byte through that table, and ByteOf searches it for the byte of a character.
 * Utf8SequenceLength is the one UTF-8 decoder shared by validation, code-page encoding, the fit
 * check and UTF-16 output. The conversions do not fail: broken or unmappable input becomes '?' or
 * U+FFFD.
 */
#include "core/textcode.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdint>

namespace m8 {

namespace {

// Length of the well-formed UTF-8 sequence starting at i, or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i, uint32_t* codeOut = nullptr) {
  // The caller must pass i < s.size(); the first byte decides how many continuation bytes follow.
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    if (codeOut) *codeOut = c;
    return 1;
  }
  size_t extra;
  uint32_t code;
  // C0 and C1 are left out because any two-byte form starting with them encodes a value below
  // 0x80, which is an overlong form.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    code = c & 0x07;
  } else {
    return 0;
  }
  // The sequence must end inside the string. For example, E2 at i = 3 in a 5-byte string needs
  // bytes 4 and 5, and 3 + 2 >= 5 rejects it.
  if (i + extra >= s.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    code = (code << 6) | (d & 0x3F);
  }
  // This rejects three-byte values below U+0800 and four-byte values below U+10000 (overlong
  // forms), values above U+10FFFF, and UTF-16 surrogates.
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  if (codeOut) *codeOut = code;
  return extra + 1;
}

// A character below U+10000 (all a code page holds) added as UTF-8.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // For example, U+20AC gives E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}


// ISO-8859-16 (Latin-10, for Romanian with the comma below), bytes A0..FF;
// 80..9F are the C1 controls as in every ISO-8859 code page. ICU builds
// without the converter are common, so the program keeps its own table.
constexpr uint16_t kIso8859_16High[96] = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB,
    0x0179, 0x00AD, 0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7,
    0x017E, 0x010D, 0x0219, 0x00BB, 0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A, 0x0170, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

// A row of kPages; InfoOf finds a row by using the enum value as its index.
struct PageInfo {
  CodePage page;
  const char* icuName;    // ICU's converter name (also what its detector reports)
  const char* shownName;
  const char* otherName;  // the name uchardet reports, where it differs
};

// The rows must stay in the order of the CodePage enum, because InfoOf indexes this array
// directly. The static_assert below checks only the count.
constexpr PageInfo kPages[] = {
    {CodePage::Latin1, "ISO-8859-1", "ISO-8859-1", ""},
    {CodePage::Windows1250, "windows-1250", "Windows-1250", ""},
    {CodePage::Windows1251, "windows-1251", "Windows-1251", ""},
    {CodePage::Windows1252, "windows-1252", "Windows-1252", ""},
    {CodePage::Windows1253, "windows-1253", "Windows-1253", ""},
    {CodePage::Windows1254, "windows-1254", "Windows-1254", ""},
    {CodePage::Windows1255, "windows-1255", "Windows-1255", ""},
    {CodePage::Windows1256, "windows-1256", "Windows-1256", ""},
    {CodePage::Windows1257, "windows-1257", "Windows-1257", ""},
    {CodePage::Windows1258, "windows-1258", "Windows-1258", ""},
    {CodePage::Iso8859_2, "ISO-8859-2", "ISO-8859-2", ""},
    {CodePage::Iso8859_3, "ISO-8859-3", "ISO-8859-3", ""},
    {CodePage::Iso8859_4, "ISO-8859-4", "ISO-8859-4", ""},
    {CodePage::Iso8859_5, "ISO-8859-5", "ISO-8859-5", ""},
    {CodePage::Iso8859_6, "ISO-8859-6", "ISO-8859-6", ""},
    {CodePage::Iso8859_7, "ISO-8859-7", "ISO-8859-7", ""},
    {CodePage::Iso8859_8, "ISO-8859-8", "ISO-8859-8", ""},
    {CodePage::Iso8859_9, "ISO-8859-9", "ISO-8859-9", ""},
    {CodePage::Iso8859_10, "ISO-8859-10", "ISO-8859-10", ""},
    {CodePage::Iso8859_13, "ISO-8859-13", "ISO-8859-13", ""},
    {CodePage::Iso8859_15, "ISO-8859-15", "ISO-8859-15", ""},
    {CodePage::Koi8R, "KOI8-R", "KOI8-R", ""},
    {CodePage::Koi8U, "KOI8-U", "KOI8-U", ""},
    {CodePage::Cp866, "IBM866", "CP866", ""},
    {CodePage::MacRoman, "macintosh", "Mac Roman", ""},
    {CodePage::Cp437, "IBM437", "CP437", ""},
    {CodePage::Cp850, "IBM850", "CP850", ""},
    {CodePage::Cp852, "IBM852", "CP852", ""},
    {CodePage::Cp865, "IBM865", "CP865", ""},
    {CodePage::MacCentralEurope, "x-mac-centraleurroman", "Mac Central European", "MAC-CENTRALEUROPE"},
    {CodePage::MacCyrillic, "x-mac-cyrillic", "Mac Cyrillic", "MAC-CYRILLIC"},
    {CodePage::Iso8859_16, "ISO-8859-16", "ISO-8859-16", ""},
};
static_assert(std::size(kPages) == static_cast<size_t>(CodePage::Count));

const PageInfo& InfoOf(CodePage page) { return kPages[static_cast<size_t>(page)]; }

// The characters of the bytes 0x80..0xFF of every code page, read once from
// ICU's converters (ISO-8859-16 from the table above), and which of them the
// code page assigns. A byte it leaves unassigned stands for the character of
// the same number, or, when another byte stands for that one, for a
// private-use character, so that every byte reads as something; but no
// character is written as such a byte.
struct HighTable {
  // The entry for byte 0x80 + i is at index i. When a byte is unassigned, its entry holds the
  // character the byte is read as.
  std::array<uint32_t, 128> code{};
  // ByteOf treats only entries marked true as writable.
  std::array<bool, 128> assigned{};
};

// Unassigned bytes that clash with an assigned character read as kUnassignedBase plus the byte
// value, which lies in the private-use area.
constexpr uint32_t kUnassignedBase = 0xF700;

HighTable BuildTable(const PageInfo& info) {
  HighTable t;
  // Each byte starts as the character of its own number. This stays as the reading of every byte
  // the converter leaves unassigned.
  for (int b = 0; b < 128; ++b) t.code[b] = 0x80 + b;
  // These two pages skip ICU and assign all 128 high bytes. Latin-1 keeps the identity mapping;
  // ISO-8859-16 shares 0x80..0x9F with it and takes A0..FF from its table.
  if (info.page == CodePage::Latin1 || info.page == CodePage::Iso8859_16) {
    t.assigned.fill(true);
    if (info.page == CodePage::Iso8859_16)
      for (int b = 0x20; b < 128; ++b) t.code[b] = kIso8859_16High[b - 0x20];
    return t;
  }
  UErrorCode err = U_ZERO_ERROR;
  // If the converter cannot be opened, the loop below never runs. The page then reads like Latin-1
  // but writes only ASCII, since no high byte is assigned.
  UConverter* cnv = ucnv_open(info.icuName, &err);
  // With the stop callback, an unmappable byte makes the conversion report an error instead of
  // substituting a character.
  if (cnv) ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  for (int b = 0; b < 128 && cnv && U_SUCCESS(err); ++b) {
    const char byte = static_cast<char>(0x80 + b);
    UChar out[4];
    UErrorCode e = U_ZERO_ERROR;
    // The converter is reset so that no state from the previous byte affects this one.
    ucnv_resetToUnicode(cnv);
    const int32_t n = ucnv_toUChars(cnv, out, 4, &byte, 1, &e);
    // A result of U+FFFD, 0x1A, a surrogate or more than one unit counts as unassigned.
    if (U_SUCCESS(e) && n == 1 && !U16_IS_SURROGATE(out[0]) && out[0] != 0xFFFD && out[0] != 0x1A) {
      t.code[b] = out[0];
      t.assigned[b] = true;
    }
  }
  if (cnv) ucnv_close(cnv);
  // An unassigned byte whose identity character is also the character of an assigned byte is moved
  // to the private-use area. For example, unassigned byte 0x9D becomes U+F79D if some assigned
  // byte reads as U+009D. Reading back then stays unambiguous.
  for (int b = 0; b < 128; ++b)
    for (int other = 0; other < 128 && !t.assigned[b]; ++other)
      if (t.assigned[other] && t.code[other] == t.code[b]) t.code[b] = kUnassignedBase + 0x80 + b;
  return t;
}

std::array<HighTable, static_cast<size_t>(CodePage::Count)> BuildTables() {
  std::array<HighTable, static_cast<size_t>(CodePage::Count)> tables{};
  for (const PageInfo& info : kPages) tables[static_cast<size_t>(info.page)] = BuildTable(info);
  return tables;
}

const HighTable& TableOf(CodePage page) {
  // A function-local static, so every table is built once, on the first call from any function.
  static const auto tables = BuildTables();
  return tables[static_cast<size_t>(page)];
}

// The character a byte stands for in the code page.
uint32_t CodeOf(unsigned char c, const HighTable& t) { return c < 0x80 ? c : t.code[c - 0x80]; }

// The byte the code page assigns a character, or -1 when it has none.
int ByteOf(uint32_t code, const HighTable& t) {
  // Bytes below 0x80 are ASCII in every page, without looking at the table.
  if (code < 0x80) return static_cast<int>(code);
  // This is a linear search over the 128 entries; skipping unassigned entries keeps identity and
  // private-use readings from ever being written.
  for (int i = 0; i < 128; ++i)
    if (t.assigned[i] && t.code[i] == code) return 0x80 + i;
  return -1;
}

}  // namespace

std::string_view CodePageName(CodePage page) {
  // Any value from Count upward names UTF-8.
  return page < CodePage::Count ? InfoOf(page).shownName : "UTF-8";
}

std::string_view CodePageIcuName(CodePage page) { return page < CodePage::Count ? InfoOf(page).icuName : "UTF-8"; }

std::string_view CodePageOtherName(CodePage page) { return page < CodePage::Count ? InfoOf(page).otherName : ""; }

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t n = Utf8SequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void AppendCodePageText(std::string& out, std::string_view bytes, CodePage page) {
  const HighTable& t = TableOf(page);
  // Each byte becomes exactly one character, so this conversion never fails.
  for (char ch : bytes) AppendUtf8(out, CodeOf(static_cast<unsigned char>(ch), t));
}

bool CodePageHas(CodePage page, uint32_t code) { return ByteOf(code, TableOf(page)) >= 0; }

// The table index is the byte minus 0x80.
bool CodePageAssigns(CodePage page, unsigned char byte) { return byte < 0x80 || TableOf(page).assigned[byte - 0x80]; }

std::string CodePageToUtf8(std::string_view bytes, CodePage page) {
  std::string out;
  // This is only an estimate: each high byte grows to two or three UTF-8 bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  AppendCodePageText(out, bytes, page);
  return out;
}

std::string Utf8ToCodePage(std::string_view text, CodePage page) {
  const HighTable& t = TableOf(page);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    size_t n = Utf8SequenceLength(text, i, &code);
    // A malformed sequence uses up one byte and writes one '?'. So C3 41 gives "?A", because 41 is
    // not a continuation byte.
    const int byte = n == 0 ? -1 : ByteOf(code, t);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += n == 0 ? 1 : n;
  }
  return out;
}

bool FitsCodePage(std::string_view text, CodePage page) {
  const HighTable& t = TableOf(page);
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    size_t n = Utf8SequenceLength(text, i, &code);
    // A malformed sequence counts as a character that does not fit.
    if (n == 0 || ByteOf(code, t) < 0) return false;
    i += n;
  }
  return true;
}

std::string DecodeText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    // The byte-order mark is removed only after the whole text, mark included, has passed the
    // UTF-8 check.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes);
  }
  return Latin1ToUtf8(bytes);
}

std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<uint32_t>(littleEndian ? (b << 8 | a) : (a << 8 | b));
  };
  size_t i = 0;
  // The loop stops with i short of the end only when one odd byte is left.
  for (; i + 1 < bytes.size(); i += 2) {
    uint32_t code = unit(i);
    // A high surrogate followed by a low one is combined. For example, D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x10000) {
      AppendUtf8(out, code);
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // The odd last byte becomes one U+FFFD.
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

std::string Utf8ToUtf16(std::string_view text, bool littleEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&](uint32_t unit) {
    // Each unit is split into its two bytes; the flag decides which is written first.
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    out += littleEndian ? lo : hi;
    out += littleEndian ? hi : lo;
  };
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0xFFFD;
    const size_t n = Utf8SequenceLength(text, i, &code);
    i += n == 0 ? 1 : n;
    // A malformed byte gives one U+FFFD and moves on by one byte.
    if (n == 0) code = 0xFFFD;
    // For example, U+1F600 gives D800 + (0xF600 >> 10) = D83D and DC00 + (0xF600 & 0x3FF) = DE00.
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

std::string EncodeOwnFormat(std::string_view text) {
  // Any character above U+00FF keeps the whole text in UTF-8.
  if (!FitsLatin1(text)) return std::string(text);
  // Every character fits at this point, so the result contains no '?' from a missing character.
  // Pure ASCII comes back equal to the text.
  std::string latin1 = Utf8ToLatin1(text);
  // Latin-1 bytes that happen to form valid UTF-8 would be read back as
  // other characters (the text "Ã©" is the bytes C3 A9 in Latin-1, which
  // read as "é"): such a text is written as UTF-8.
  if (latin1 != text && IsValidUtf8(latin1)) return std::string(text);
  return latin1;
}

}  // namespace m8
