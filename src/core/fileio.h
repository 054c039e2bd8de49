// Small file helpers shared by every reader and writer of the core: whole-file
// reads with a size limit, opening only regular files, safe replacement,
// case-insensitive folder lookup. Links are followed as the system follows
// them, with the rights it gives the process (see core/runidentity.h for
// whose those are in a run of root's).
#pragma once

#include <filesystem>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m8 {

// Reads a whole file as bytes; nullopt when it is missing, unreadable or
// larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = 4u << 20);

// How reading a file went: the bytes, or why there are none.
enum class ReadStatus {
  Ok,
  Missing,     // no file of that name
  Unreadable,  // it exists but cannot be opened or read (reason says why)
  TooLarge,    // larger than the reader takes (nothing is read)
};
struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::string reason;
};

// How OpenRegularFile opens a file.
enum class OpenMode {
  Read,    // an existing file, from its start
  Append,  // writes go to its end; a missing file is made
};

// Opens a file only where it is a regular file (a link counts as the file it
// names), and never waits doing so: a named pipe, a device, a socket or a
// folder at the name is refused, never waited for. Append makes a missing
// file (where a link names nothing, the file it names). nullptr, with the
// reason ("it does not exist", "it is not a file" or the system's), when it
// is not opened.
// Every reader and writer of the program opens its files through this.
// `missing` tells a name with nothing at it from the other refusals.
std::FILE* OpenRegularFile(const std::string& path, OpenMode mode, std::string* why = nullptr,
                           bool* missing = nullptr);

// A file of OpenRegularFile's, closed when it goes out of use.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// Makes a folder and the missing folders above it. False, with the system's
// reason, when a folder cannot be made.
bool MakeFolders(const std::string& path, std::string* error = nullptr);

// Answers true for a path that is to count as a file that cannot be opened:
// tests stand in here for a file without read permission (they run as root).
using OpenRefusal = std::function<bool(const std::string& path)>;

// Reads a whole file of at most maxBytes.
FileRead ReadFileChecked(const std::string& path, size_t maxBytes, const OpenRefusal& refused = {});

// Reads the first maxLines lines of a file of any size. A line longer than
// maxLineBytes keeps only its start (never a part of a UTF-8 character) and
// the rest of it is skipped, so the lines after it are still read. The lines
// come back each ended by CR LF.
FileRead ReadLeadingLines(const std::string& path, size_t maxLines, size_t maxLineBytes,
                          const OpenRefusal& refused = {});

// A file the user has made read-only: it exists and its owner has no write
// permission (as "chmod a-w" or the read-only attribute leave it), or this
// process may not write it. Such a file is never written or replaced, not
// even by an administrator whom the system would let do so. True, with a
// reason that names `path` as ReplaceFile's do, for such a file; the reason
// names the owner of another user's file this process may not write.
bool IsProtectedFile(const std::string& path, std::string* error = nullptr);

// Whether ReplaceFile may replace what `path` names (a link counts as the
// file it names): a missing file, or a regular file that is not protected
// (IsProtectedFile) and whose owner the replacement keeps. A device, a named
// pipe, a socket or a folder is never replaced, nor another user's file by a
// process that cannot give the new file to that user (the file would become
// this user's), nor what a chain of links too long for the system names.
// False, with a reason that names `path`, for those.
bool IsReplaceable(const std::string& path, std::string* error = nullptr);

// Writes a file through a temporary beside it, flushed to the disk, and
// renames it over the old one, so an interrupted write loses nothing. The
// temporary is made under a name no file has (a numbered name of the file's
// own, made exclusively, never through a link), so a user's file is never
// taken for it and two programs saving one file never share one; a long
// name is cut short for it, so that a file of the longest name the folder
// takes is replaced as well. The save keeps its temporary locked while it
// writes it. Temporaries of the same file that no save holds (exactly those
// names: a killed save's, however many) are removed first, by any program
// that saves the file, found by their names also where the
// folder cannot be listed. The folder is held open from the first look to
// the rename. A path that is a symbolic link stays a link: the file it names
// is replaced, found as the system follows the link (FinalTarget). The new
// file keeps the permissions, the owner and the group of the one it
// replaces; what IsReplaceable refuses stays as it is. A user's own file
// whose group the user may not give a file keeps its owner and takes the
// user's group, as a text editor's save does. False on failure, with a
// reason that names `path` (never the temporary file).
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The file a path finally names where the path is a symbolic link, followed
// as the system follows it (a relative link counts from the link's own
// folder); a path that is no link, as it is. A chain of links longer than the
// system follows is not cut short: `error` then gets ELOOP and the path
// comes back as it is (0 otherwise).
std::filesystem::path FinalTarget(const std::filesystem::path& path, int* error = nullptr);

// A write past the file-size limit (ulimit -f) fails with a reason, as on a
// full disk, instead of ending the program (the system's SIGXFSZ is
// ignored). Called first thing by the program and by each tool.
void IgnoreFileSizeSignal();

// Copies a whole file, however large, through a temporary as ReplaceFile
// does. False, with the reason in error, when it cannot be read or written.
bool CopyWholeFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// Sets a file aside under its own name with `suffix` added, in its folder,
// by renaming it: however large, nothing is copied, and the name is free for
// a new file. A file or link at the new name is replaced (a link itself,
// never what it names). A protected file (IsProtectedFile), at either name,
// stays. False, with a reason that names the new name, where it is not set
// aside.
bool SetFileAside(const std::string& path, std::string_view suffix, std::string* error = nullptr);

// Joins a folder and a relative path written with '/' or '\'. Each part is
// matched against the disk ignoring letter case when the exact name is not
// there. The result uses '/'.
std::string ResolvePath(const std::string& folder, std::string_view relative);

// A name used as a file's base name: refuses path separators, "..", control
// characters and the empty name.
bool IsSafeFileName(std::string_view name);

}  // namespace m8
