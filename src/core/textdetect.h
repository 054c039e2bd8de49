// Telling the encoding of another program's bytes that are not UTF-8: the
// code page the detectors name, checked against the letters its words
// would then show, and the parts of a file gathered from files in
// different encodings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/textcode.h"

namespace m8 {

// The code page of another program's bytes that are not UTF-8, and whether
// the choice is sure. Two detectors (ICU's and uchardet) read the words that
// have bytes above ASCII; a reading that shows a control character or a
// byte its code page leaves unassigned among them is dropped (unless every
// one does); each candidate reading is then checked word by
// word (a word mixing scripts, holding a sign among its letters, showing a
// sign no text writes such as a spacing accent where Western text has its
// "½", accents or Cyrillic letters that no one language writes together, or
// Greek and Cyrillic words without the vowels of those languages, counts
// against it; a board or frame drawn with line and block signs and dots,
// the men and kings as letters and a heading inside it, counts as written
// in the Western and Central European DOS code pages), by
// words that begin or are written as no name is, by words written as
// names are, and by how many languages its accented letters take. The most
// plausible reading wins (a DOS or Macintosh code page only where it reads
// more plausibly than every other; ISO-8859-4 not on fewer languages alone
// where uchardet names another reading or it shows no letter of its own);
// between readings alike in that, uchardet's where the detectors disagree
// (a code page seldom used for collections, such as ISO-8859-10, only as
// the reading of a common one that shows the same letters; and not where
// its words lack the capital and small letters of names that the other
// reading shows), else ICU's most confident. Sure only when the detectors
// agree, the reading passes the check with a fair confidence (or no other
// reading passes it), and no other reading nearly as likely, nor one in
// other letters as plausible, nor a close relative as plausible, passes it
// too (in a file of a few distinct names, one that takes one language
// more). `rivals` holds the other readings that pass the check as well as
// the chosen one, sure or not. A result written with a sign ("½-½") counts
// for the code pages that show that sign there.
struct CodePageGuess {
  CodePage page = CodePage::Windows1252;
  bool sure = false;
  std::vector<CodePage> rivals;
};
CodePageGuess DetectCodePage(std::string_view bytes);

// The code pages so close to this one that a reading of a few names seldom
// tells them apart (KOI8-R and KOI8-U; Windows-1250, ISO-8859-2 and
// ISO-8859-16; Windows-1253 and ISO-8859-7; Windows-1257, ISO-8859-13 and
// ISO-8859-4; the Western, Turkish, Hebrew and Arabic ones with their ISO
// twins; the Western DOS ones).
std::vector<CodePage> CloseRelatives(CodePage page);

// True when the bytes cannot be text in the code page: it leaves one of
// them unassigned, or reads one as a control character, or a word of them
// as letters of two scripts. Whether its words look like a language is no
// such evidence.
bool RuledOut(std::string_view bytes, CodePage page);

// The readings of a one-byte file (`file`, its bytes) that a game added to
// it must show as written: the guessed code page, its rivals and the close
// relatives of each, every code page that shows the file's letters alike
// (no byte of it tells them apart), and every code page the program knows
// that the file's bytes do not rule out: where the guess is sure, those
// that show every word of the file as plausibly as a word is written, none
// as no name is written, and as many of them written as names are.
std::vector<CodePage> ReadingsToAgreeWith(const CodePageGuess& guess, std::string_view file);

// The bytes in which a UTF-8 text joins a one-byte file (`file`, its bytes)
// of the guessed code page without a question, however sure the guess; or
// nothing when the user must be asked. Each word of the text with letters
// beyond ASCII goes in as its bytes in the code page when every reading it
// must agree with (ReadingsToAgreeWith) shows them alike, else as its bytes
// in the guessed code page or a rival that stand in the file already as a
// word: a player added again, as the program showed him or as his name is
// written, reads as the file's readers read him before. A letter
// the code page assigns no byte fits none.
std::optional<std::string> BytesJoiningFile(std::string_view text, const CodePageGuess& guess, std::string_view file);

// The bytes of a file another program wrote (PDN) to UTF-8, read as one part
// (ReadForeignText).
std::string DecodeForeignText(std::string_view bytes);

// How a stretch of bytes is read.
struct TextReading {
  enum class Kind { Utf8, Utf16LE, Utf16BE, OneByte } kind = Kind::Utf8;
  // For OneByte: the code page. For Utf8: Count, or the code page of the
  // words of the part that are not UTF-8.
  CodePage page = CodePage::Count;
  bool operator==(const TextReading&) const = default;
};
// "UTF-8", "UTF-16LE", "UTF-16BE", the code page's name, or "UTF-8 and "
// the code page's name for a part of both.
std::string ReadingName(const TextReading& reading);

// The bytes of a file another program wrote, read part by part (the games of
// a PDN file may have been gathered from files in different encodings). A
// file with a UTF-16 byte-order mark, or without one whose NUL bytes fall
// every other byte as UTF-16 places them, is UTF-16 as a whole; otherwise a
// leading UTF-8 byte-order mark is dropped, a file of valid UTF-8 is UTF-8,
// and else each part is read on its own: as UTF-8 when it is valid UTF-8
// with letters above ASCII; its words that are UTF-8 (valid, and letters
// that form a plausible word) as UTF-8 and its other words in a code page
// when it holds both; else in the code page detected for the file
// unless the detector, on the part's own bytes, is sure of a reading that
// shows other letters, or the file's reading is neither sure nor among the
// part's plausible ones.
struct ForeignText {
  struct Part {
    size_t begin = 0;      // in the file's bytes
    size_t textBegin = 0;  // in `text`
    TextReading reading;
    bool plain = true;  // only ASCII: every reading shows it alike
  };
  std::string text;  // UTF-8, the byte-order mark dropped
  std::string bom;   // the byte-order mark the file begins with, if any
  std::vector<Part> parts;
  CodePageGuess file;  // the file's code page, for the parts that are not UTF-8
  // True when parts with letters above ASCII are read differently.
  bool Mixed() const;
  // The reading of the part the text offset lies in.
  const TextReading& ReadingAt(size_t textOffset) const;
};
// partStarts: the byte offsets where parts begin, ascending (0 may be left
// out); ignored for UTF-16.
ForeignText ReadForeignText(std::string_view bytes, const std::vector<size_t>& partStarts);

}  // namespace m8
