// Whose rights the program's files are used with. An administrator's run
// (root) whose files are kept in a folder of another user's, the data folder
// under a home of that user's (sudo -E) or the program folder of a portable
// copy that user owns, takes on that user's identity for the whole run,
// first thing: from then on the system checks every open, make, rename and
// delete as that user's, at the moment it happens, however the user's names
// change during the run. Every other run keeps its own identity.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace m8 {

// An install leaves the list of the files it installed in the program folder
// (cmake/install.cmake): the folder is then shared by every user of the
// machine and never holds a user's files, root's neither.
inline constexpr const char* kInstallListName = "install_manifest.txt";

// A user other than root whom the folder `path` is given into the hands of:
// the owner of the first folder or link on the way to it, from the top down,
// that is not root's (where a link leads on, the owner of what it names
// counts too). That user can change every name below; none of them can be
// taken from that user by another. nullopt where the whole way is root's.
// `group` gets the group of that folder or link.
std::optional<uid_t> HandedToUser(const std::string& path, gid_t* group = nullptr);

// Takes on the identity of `user` for good: the user, the user's group and
// the groups the user database gives the user, as the real, effective and
// saved ids; then checks that it holds and that root's cannot come back. A
// user the database does not know gets `fallbackGroup` alone. False, with
// the reason, where it did not fully hold: the process must then not go on.
bool TakeIdentity(uid_t user, gid_t fallbackGroup, std::string* error);

// The user's name for messages, "user N" where the database has none.
std::string UserName(uid_t uid);

// What a run of the program does about its identity.
enum class RunIdentity {
  Own,    // keeps its own identity
  Taken,  // took on the identity of the owner of its folder
  Failed, // had to, but could not: it must stop (`message` says why)
};

// Decides and takes the identity of a run of the program that stands in
// `programFolder` (see above). Where the folder is installed (it holds the
// list of an install's files) or root's own and read-only, the user's files
// are kept in the data folder under HOME (XDG_DATA_HOME where set); else in
// the program folder. Call it before any file is opened and before any
// thread is started. `message` gets a line for the user where there is
// something to tell: why the identity could not be taken, or that the
// display's authority file cannot be read as the user's.
RunIdentity TakeFilesOwnersIdentity(const std::string& programFolder, std::string* message);

// The folder of this process's program file, as the system knows it
// (`argv0` where the system does not tell).
std::string ProgramFolderOf(const char* argv0);

}  // namespace m8
