// Character encodings of the files the program reads and writes. Texts are
// kept in memory as UTF-8. A file is read as UTF-8 when its bytes are valid
// UTF-8 and as Latin-1 otherwise; a PDN file of another program that is not
// UTF-8 is read in the code page the detection names (textdetect.h). The
// tables of every code page and the conversions are here. The program's own
// formats are written in Latin-1 when every character fits (so older files
// stay byte for byte as they were) and in UTF-8 otherwise, so no character a
// user typed is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m8 {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). Plain ASCII is valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The one-byte character sets a file may be written in.
enum class CodePage {
  Latin1,
  Windows1250,  // Central European
  Windows1251,  // Cyrillic
  Windows1252,  // Western
  Windows1253,  // Greek
  Windows1254,  // Turkish
  Windows1255,  // Hebrew
  Windows1256,  // Arabic
  Windows1257,  // Baltic
  Windows1258,  // Vietnamese
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_9,
  Iso8859_10,
  Iso8859_13,
  Iso8859_15,
  Koi8R,
  Koi8U,
  Cp866,     // DOS Cyrillic
  MacRoman,  // Western letters of older Macintosh programs
  Cp437,     // DOS, United States
  Cp850,     // DOS Western
  Cp852,     // DOS Central European
  Cp865,     // DOS Nordic
  MacCentralEurope,
  MacCyrillic,
  Iso8859_16,  // South-Eastern European (Romanian)
  Count
};

// The name a user knows the code page by ("Windows-1251", "KOI8-R").
std::string_view CodePageName(CodePage page);

// The name ICU's converters know the code page by ("windows-1251").
std::string_view CodePageIcuName(CodePage page);

// The name uchardet reports the code page by where it is neither of the
// others ("MAC-CYRILLIC"), else "".
std::string_view CodePageOtherName(CodePage page);

// One-byte text to UTF-8. A byte the code page leaves unassigned stands for
// the character of the same number (or, where the page has that character
// at another byte, a private-use one); no text is written in it.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);
// The same, added to `out`.
void AppendCodePageText(std::string& out, std::string_view bytes, CodePage page);

// True when the code page assigns a byte to the character: a byte it leaves
// unassigned holds nothing, whatever it is read as.
bool CodePageHas(CodePage page, uint32_t code);

// True when the code page assigns the byte a character.
bool CodePageAssigns(CodePage page, unsigned char byte);

// UTF-8 to one byte a character; a character the code page lacks (or a
// broken sequence) becomes '?'.
std::string Utf8ToCodePage(std::string_view text, CodePage page);

// True when every character of the UTF-8 text is in the code page.
bool FitsCodePage(std::string_view text, CodePage page);

inline std::string Latin1ToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, CodePage::Latin1); }
inline std::string Utf8ToLatin1(std::string_view text) { return Utf8ToCodePage(text, CodePage::Latin1); }
inline bool FitsLatin1(std::string_view text) { return FitsCodePage(text, CodePage::Latin1); }

// File bytes to the UTF-8 kept in memory: valid UTF-8 as it is (a leading
// byte-order mark dropped), anything else read as Latin-1.
std::string DecodeText(std::string_view bytes);

// UTF-16 bytes (no mark) to UTF-8; a unit that pairs with nothing, and an
// odd last byte, become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian);

// UTF-8 text in the UTF-16 of the given reading (no byte-order mark).
std::string Utf8ToUtf16(std::string_view text, bool littleEndian);

// A UTF-8 text to the bytes of one of the program's own files: Latin-1 when
// every character fits, else the UTF-8 unchanged. Encode a whole file at once,
// so that one file never mixes the two.
std::string EncodeOwnFormat(std::string_view text);

}  // namespace m8
