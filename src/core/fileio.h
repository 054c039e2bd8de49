// Small file helpers shared by every reader and writer of the core: whole-file
// reads with a size limit, opening only regular files, safe replacement,
// owners of what is made, case-insensitive folder lookup.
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
// folder at the name is refused, never waited for. A file that Append makes
// is given to its folder's owner as MakeFolders gives a folder; it is made
// only where no name stands, not even a link. In a folder of another user's
// (a run of root's with a user's home), only a file of that user's is
// opened, or one this process made there itself: a link there is followed
// only to an existing file of the folder's owner, as the file opened shows,
// and a second name of another user's file is refused ("it is a link in
// NAME's folder to a file of NAME's"). nullptr, with the reason ("it does
// not exist", "it is not a file" or the system's), when it is not opened.
// Every reader and writer of the program opens its files through this.
// `missing` tells a name with nothing at it from the other refusals.
std::FILE* OpenRegularFile(const std::string& path, OpenMode mode, std::string* why = nullptr,
                           bool* missing = nullptr);

// A file of OpenRegularFile's, closed when it goes out of use.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// Makes a folder and the missing folders above it. Where an administrator
// makes them inside a folder of another user's, they are that user's (the
// owner and group of the nearest folder that stands), as are the files
// ReplaceFile and OpenRegularFile make there: a run of root's with the
// user's home leaves nothing the user cannot use. False, with the system's
// reason, when a folder cannot be made.
bool MakeFolders(const std::string& path, std::string* error = nullptr);

// Gives a file just made in `folder` (open as `fd`) to that folder's owner as
// MakeFolders does; nothing where this process is not an administrator's or
// the folder is its own.
void GiveToFolderOwner(int fd, const std::string& folder);

// Why the file that the name `path` leads to, open as `fd`, is not for this
// process to use, as OpenRegularFile decides: a link or a second name that
// another user placed in a folder of theirs, leading to a file that user
// could not use. With `fd` -1 the name leads to no file yet, and one is to
// be made where it leads: refused where the name is a link in another
// user's folder. Empty where it may be used.
std::string RefusedThrough(const std::string& path, int fd);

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
// this user's). In another user's folder a link is followed only to an
// existing file of that user's, and a second name of a file of someone
// else's is not replaced, as OpenRegularFile opens them. False, with a
// reason that names `path`, for those.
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
// the rename. A path that is a symbolic link stays a link: its target is
// replaced (in another user's folder only as IsReplaceable says). The new file
// keeps the permissions, the owner and the group of the one it replaces;
// what IsReplaceable refuses stays as it is. A user's own file whose group
// the user may not give a file keeps its owner and takes the user's group,
// as a text editor's save does. A file that was not there is made as
// MakeFolders makes a folder. False on failure, with a reason that names
// `path` (never the temporary file).
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The file a path finally names, following symbolic links (a relative link
// counts from the link's own folder). A chain that does not end within a few
// links is left as it is; the write then fails with the system's reason.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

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
