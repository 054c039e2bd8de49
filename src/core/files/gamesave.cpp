#include "core/files/gamesave.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "core/fileio.h"
#include "core/filelock.h"
#include "core/files/gamefile.h"
#include "core/files/pdn.h"
#include "core/numtext.h"
#include "core/textdetect.h"

namespace m8 {

namespace {

// A path beside `path` for the copy of a file about to be rewritten, taken by
// no file yet: "name.bak", else "name.bak2", "name.bak3"...
std::string FreeBackupPath(const std::string& path) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string candidate = path + ".bak" + (n == 1 ? "" : std::to_string(n));
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    if (n >= 1000) return "";
  }
}

// How a game joins a PDN file: the file's bytes with the game added, or,
// when the file would have to be converted first, why, and the file
// converted to UTF-8 with the game added.
struct PdnJoin {
  std::string bytes;
  std::string reason;  // when not empty: the question's reason, and `bytes` is the converted file
};

// The start of every question about a one-byte file: its code page as a
// guess, for however sure the reading, it may be wrong.
std::string SeemsWritten(const std::string& title, const std::string& page) {
  return title + " seems to be written in the code page " + page;
}

// The bytes before a DOS-era end-of-file mark (Ctrl-Z) that only blanks and
// more marks follow; all of them where there is none. A game is added in
// place of the mark: a program that stops reading at it would never see a
// game behind it.
std::string_view BeforeEndMark(std::string_view bytes) {
  size_t end = bytes.size();
  size_t mark = std::string_view::npos;
  for (; end > 0; --end) {
    const char c = bytes[end - 1];
    if (c == '\x1A')
      mark = end - 1;
    else if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
      break;
  }
  return mark == std::string_view::npos ? bytes : bytes.substr(0, mark);
}

// A PDN file (its bytes) with a game (UTF-8) added. The games already there
// keep their bytes: the game joins in the file's encoding when every reading
// the file allows shows its letters alike, or the file holds its words
// already. Otherwise the reason to ask the user, and the whole file made
// UTF-8 (each game from its own reading) with the game added.
PdnJoin JoinPdnGame(const std::string& title, const std::string& whole, const std::string& game) {
  const ForeignText reading = ReadPdnText(whole);
  // The first part of letters beyond ASCII tells how the file is written.
  const auto shown = std::find_if(reading.parts.begin(), reading.parts.end(), [](const auto& p) { return !p.plain; });
  const TextReading& written = (shown == reading.parts.end() ? reading.parts.front() : *shown).reading;
  const bool utf16 = written.kind == TextReading::Kind::Utf16LE || written.kind == TextReading::Kind::Utf16BE;
  const std::string file = utf16 ? whole : std::string(BeforeEndMark(whole));
  const std::string text(BeforeEndMark(reading.text));
  const std::string lineEnd = text.empty() || text.back() == '\n' || text.back() == '\r' ? "" : "\r\n";
  const std::string added = lineEnd + game;
  // A UTF-8 byte-order mark stays when the file is converted: it is UTF-8 then.
  const std::string mark = reading.bom == "\xEF\xBB\xBF" ? reading.bom : "";
  auto ask = [&](std::string reason) { return PdnJoin{mark + text + added, std::move(reason)}; };
  if (reading.Mixed()) return ask(title + " holds games written in different encodings.");
  if (written.kind == TextReading::Kind::Utf8) return {file + added, ""};
  if (utf16) {
    if (file.size() % 2 != 0) return ask(title + " ends in the middle of a UTF-16 character.");
    return {file + Utf8ToUtf16(added, written.kind == TextReading::Kind::Utf16LE), ""};
  }
  if (shown == reading.parts.end()) return {file + added, ""};
  const CodePageGuess& guess = reading.file;
  if (written.page != guess.page)
    return ask(SeemsWritten(title, ReadingName(written)) +
               ", but its letters do not tell the code page for certain.");
  if (const std::optional<std::string> bytes = BytesJoiningFile(added, guess, file)) return {file + *bytes, ""};
  return ask(SeemsWritten(title, std::string(CodePageName(guess.page))) +
             (FitsCodePage(game, guess.page)
                  ? ", but its letters do not tell the code page for certain: in another code page some letters "
                    "of the new game would read as other letters."
                  : ", which has no place for some letters of the new game."));
}

// How many times a save reads a PDN file again because it changed while the
// user was asked about it, before it gives up.
constexpr int kPdnSaveRounds = 4;

// How long a save waits while another program that writes the same file
// gets nowhere (see FileLock).
constexpr double kPdnLockPatienceSeconds = 10;

// While a save waits for another program's save of the same file, the
// window repaints and its status bar says so, with the seconds it has
// waited; the commands wait meanwhile (the game is busy), but for the ones
// that stop the wait: Cancel (a stop request) and the window's close, Exit
// or the session's end (the window closing).
class OtherProgramWait {
 public:
  OtherProgramWait(GameState& g, const std::string& title)
      : g_(g), text_("Waiting for another program to finish writing " + title + "...") {}
  ~OtherProgramWait() { End(); }
  OtherProgramWait(const OtherProgramWait&) = delete;
  OtherProgramWait& operator=(const OtherProgramWait&) = delete;

  // One moment of the wait: false when it is to stop.
  bool operator()() {
    if (!shown_) {
      shown_ = true;
      began_ = std::chrono::steady_clock::now();
      busyBefore_ = g_.Flow.Busy;
      g_.Flow.Busy = 1;
      g_.P.StopRequest = 0;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began_);
    g_.host->waitingForOther(g_.Skin.StatusPanel, text_ + " " + std::to_string(waited.count()) + " s");
    return g_.P.StopRequest == 0 && g_.Flow.Closing == 0;
  }
  // The wait is over: the window is as it was.
  void End() {
    if (!shown_) return;
    shown_ = false;
    g_.host->waitingForOther(g_.Skin.StatusPanel, "");
    g_.Flow.Busy = busyBefore_;
  }

 private:
  GameState& g_;
  std::string text_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point began_;
  int32_t busyBefore_ = 0;
};

// What one locked round of adding a game to a PDN file came to. Whatever
// the user is to be told or asked is told or asked after the round, with
// the file free.
struct PdnRound {
  enum class Kind { Added, Refused, Ask } kind = Kind::Refused;
  std::string text;    // the message, or the question's reason
  std::string bytes;   // Ask: the file as it was read
  std::string backup;  // Ask: the name its copy would take

  static PdnRound Refused(std::string text) { return {Kind::Refused, std::move(text), "", ""}; }
};

// The bytes of the file the user agreed to convert, and its copy's name.
using PdnAgreement = std::optional<std::pair<std::string, std::string>>;

// One round of AddPdnGame: the file is locked, read, joined by the game and
// replaced, unless it must be converted first and the user has not agreed
// to convert it as it is now.
PdnRound AddPdnGameLocked(GameState& g, const std::string& path, const std::string& title, const std::string& game,
                          const PdnAgreement& agreed) {
  using Kind = PdnRound::Kind;
  OtherProgramWait waitShown(g, title);
  const FileLock lock(path, kPdnLockPatienceSeconds, std::ref(waitShown));
  waitShown.End();
  if (lock.stopped())
    return PdnRound::Refused(title + " is being written by another program. The save was stopped while it waited "
                                     "for that program, so the game is not added to it.");
  // A program that is stopped, or stuck, may never go on: no "try again when
  // it has finished".
  if (lock.busy())
    return PdnRound::Refused(title + " is held by another program that has got nowhere with it for " +
                             std::to_string(static_cast<int>(kPdnLockPatienceSeconds)) +
                             " seconds (it may be stopped or stuck), so the game is not added to it.");
  // A folder that is not there is the reason, not the lock.
  if (std::error_code ec; !lock.failure().empty() && !std::filesystem::is_directory(lock.folder(), ec)) {
    const bool there = std::filesystem::exists(lock.folder(), ec);
    const std::string folder = "\"" + lock.folder() + "\"";
    return PdnRound::Refused(title + " cannot be written.\r\n" +
                             (there ? folder + " is not a folder." : "The folder " + folder + " does not exist."));
  }
  if (!lock.failure().empty())
    return PdnRound::Refused(title + " cannot be locked against other programs' saves in the folder \"" +
                             lock.folder() + "\" (" + lock.failure() + "), so the game is not added to it.");
  FileRead old = ReadFileChecked(path, kMaxGameFileBytes);
  if (old.status == ReadStatus::TooLarge || old.status == ReadStatus::Unreadable)
    return PdnRound::Refused(title +
                             (old.status == ReadStatus::TooLarge ? " is too large (" + GameFileSizeLimitText() + ")"
                                                                 : std::string(" cannot be read")) +
                             ", so the game is not added to it.");
  std::string backup = FreeBackupPath(path);
  const bool convert = agreed && agreed->first == old.bytes && agreed->second == backup;
  PdnJoin joined = JoinPdnGame(title, old.bytes, game);
  const bool converting = !joined.reason.empty();
  // A file the program would no longer open is never written, nor is the
  // user asked to convert a file to one.
  if (joined.bytes.size() > kMaxGameFileBytes)
    return PdnRound::Refused((converting ? joined.reason + "\r\n" : "") + title +
                             " is left as it is, and the game is not added: " +
                             (converting ? "converted to UTF-8 with the game" : "with the game") +
                             " it would be too large (" + GameFileSizeLimitText() + ").");
  if (converting && !convert)
    return {Kind::Ask, std::move(joined.reason), std::move(old.bytes), std::move(backup)};
  std::string error = "No free name for the copy beside it.";
  if (converting && (backup.empty() || !ReplaceFile(backup, old.bytes, &error)))
    return PdnRound::Refused(title + " is left as it is, and the game is not added: its copy cannot be written.\r\n" +
                             SentenceStart(error));
  if (!ReplaceFile(path, joined.bytes, &error)) {
    // The file is as it was: the copy made for its conversion goes, or is
    // named.
    std::error_code ec;
    const bool copyLeft = converting && !std::filesystem::remove(backup, ec);
    return PdnRound::Refused(title + " cannot be written.\r\n" + SentenceStart(error) +
                             (copyLeft ? "\r\nThe copy " + FileTitleOf(backup) + " of it is left beside it." : ""));
  }
  return {Kind::Added, "", "", ""};
}

// Adds the game in hand to a PDN file (see SaveGame). The file stays locked
// from its read to its replacement, so that a game another program adds to
// it meanwhile is never lost; it is free whenever the user is told or asked
// something. After the user's question the file is read again, and a file
// that changed is asked about again.
bool AddPdnGame(GameState& g, const std::string& path, const std::string& title) {
  const std::string game = PdnGameText(g, PdnToday());
  auto refuse = [&](const std::string& text) {
    g.host->message(Icon::Exclamation, "Error", text);
    return false;
  };
  PdnAgreement agreed;
  for (int round = 0; round < kPdnSaveRounds; ++round) {
    PdnRound done = AddPdnGameLocked(g, path, title, game, agreed);
    if (done.kind == PdnRound::Kind::Added) return true;
    if (done.kind == PdnRound::Kind::Refused) return refuse(done.text);
    if (!g.host->askYesNo("Confirmation", done.text +
                                              "\r\n\r\nConvert the whole file to UTF-8 and add the game? The file "
                                              "as it is now is kept as " +
                                              (done.backup.empty() ? title + ".bak" : FileTitleOf(done.backup)) +
                                              ".\r\nNo leaves the file as it is, and the game is not added."))
      return false;
    agreed.emplace(std::move(done.bytes), std::move(done.backup));
  }
  return refuse(title +
                " was changed by another program each time you were asked about it, so the game is not "
                "added to it.");
}

}  // namespace

bool IsPdnFileName(const std::string& path) {
  return path.size() >= 3 && ToUpper(path.substr(path.size() - 3)) == "PDN";
}

std::string FileTitleOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string ProgramFile(const GameState& g, const std::string& name) { return ResolvePath(g.ProgramFolder, name); }

std::string UserFile(const GameState& g, const std::string& name) { return ResolvePath(UserFolderOf(g), name); }

bool SaveGame(GameState& g, const std::string& path, const std::string& fileTitle) {
  const std::string title = fileTitle.empty() ? FileTitleOf(path) : fileTitle;
  std::string error;
  // A file the user protected, another user's and anything but a file are
  // refused before anything is asked or copied.
  if (!IsReplaceable(path, &error)) {
    g.host->message(Icon::Exclamation, "Error", title + " cannot be written.\r\n" + SentenceStart(error));
    return false;
  }
  if (IsPdnFileName(path)) return AddPdnGame(g, path, title);
  const std::string text = GameFileText(g);
  if (text.size() > kMaxGameFileBytes) {
    g.host->message(Icon::Exclamation, "Error",
                    title + " is not written: it would be too large (" + GameFileSizeLimitText() + ").");
    return false;
  }
  if (!ReplaceFile(path, text, &error)) {
    g.host->message(Icon::Exclamation, "Error", title + " cannot be written.\r\n" + SentenceStart(error));
    return false;
  }
  return true;
}

bool SaveAutosave(GameState& g) {
  if (g.UserFilesNotKept) return true;  // the user was told at start-up
  return SaveGame(g, UserFile(g, kAutosaveFileName), kAutosaveFileName);
}

}  // namespace m8
