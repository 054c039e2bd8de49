// Whose rights the program's files are used with. An administrator's run
// (root) whose folders are in the hands of another user, the data folder
// under a home of that user's (sudo -E) or the program folder of a portable
// copy that user owns, takes on that user's identity for the whole run,
// first thing: from then on the system checks every open, make, rename and
// delete as that user's, at the moment it happens, however the user's names
// change during the run. Root's run whose folders no single user holds does
// not start. Every other run keeps its own identity.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "core/programfolders.h"

namespace m8 {

// An install leaves the list of the files it installed in the program folder
// (cmake/install.cmake): the folder is then shared by every user of the
// machine and never holds a user's files, root's neither.
inline constexpr const char* kInstallListName = "install_manifest.txt";

// Takes on the identity of `user` for good: the user, the user's group and
// the groups the user database gives the user, as the real, effective and
// saved ids; then checks that it holds and that root's cannot come back. A
// user the database does not know gets `fallbackGroup` alone. False, with
// the reason, where it did not fully hold: the process must then not go on.
bool TakeIdentity(uid_t user, gid_t fallbackGroup, std::string* error);

// What a run of the program does about its identity.
enum class RunIdentity {
  Own,    // keeps its own identity
  Taken,  // took on the identity of the owner of its folder
  Failed, // had to, but could not: it must stop (`message` says why)
};

// Decides and takes the identity of a run of the program that stands in
// `programFolder`, from the folders the run uses: the program folder, and
// those of FoldersOfThisRun(), HOME, the data folder, the configuration and
// cache folders, each followed as the system follows it now. A run as root
// whose folders are in the hands of no one but root keeps root's identity;
// where they are in the hands of one user besides root, it takes on that
// user's identity for good; where every user, a group of others, or two
// users can change one of them, it must stop (`message` says why and what
// to do). Before any of that, root's run closes every descriptor past the
// standard three. Every run then names its folders in the environment
// (NameFoldersForTheRun), as resolved now, so that all of it uses those.
// Root's runtime folder is dropped where it is not the identity's own.
// Call it before any file is opened and before any thread is started.
// `message` also gets a line where the display's authority file cannot be
// read as the user. Where the identity was taken, `startedEnvironment` gets
// the environment fit for the programs the run starts: the user's HOME,
// USER, LOGNAME and SHELL, and of the run's own only what a desktop program
// needs (display, language, paths), nothing else of root's.
RunIdentity TakeFilesOwnersIdentity(const std::string& programFolder, std::string* message,
                                    std::vector<std::string>* startedEnvironment = nullptr);

// The folder of this process's program file, as the system knows it
// (`argv0` where the system does not tell).
std::string ProgramFolderOf(const char* argv0);

}  // namespace m8
