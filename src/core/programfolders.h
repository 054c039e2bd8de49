// Where a run of the program keeps and reads files outside its program
// folder, decided by one rule for the whole run, and who besides root can
// change what those folders' names lead to.
#pragma once

#include <pwd.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m8 {

// The user database's entry of `uid`, kept in `buffer`; nullptr where there
// is none.
const passwd* UserEntry(uid_t uid, passwd* entry, std::vector<char>* buffer);

// The user's name for messages, "user N" where the database has none.
std::string UserName(uid_t uid);

// The folders of a run. Each is absolute.
struct ProgramFolders {
  std::string home;        // HOME: the libraries read their own settings below it
  std::string dataHome;    // the user's data; the program's own folder in it is Data()
  std::string configHome;  // Qt's own settings (the file dialog's history)
  std::string cacheHome;   // the libraries' caches (fonts)
  std::string runtime;     // XDG_RUNTIME_DIR; empty where none is named

  // The folder the user's files are kept in when the program folder does not
  // keep them: <dataHome>/Morventa8.
  std::string Data() const;
};

// The folders of this run, from the environment: HOME where it names an
// absolute path, else the home the user database gives the effective user
// ("/" where it gives none); XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_CACHE_HOME where they name an absolute path, else .local/share,
// .config and .cache below the home. A relative value is ignored, as the
// XDG base directory rules say.
ProgramFolders FoldersOfThisRun();

// An XDG home of a run: its variable, its folder, and the folder the
// libraries take below HOME where the variable is not set.
struct XdgHome {
  const char* variable;
  std::string folder;
  std::string byDefault;
};

// The data, configuration and cache homes of `folders`.
std::vector<XdgHome> XdgHomesOf(const ProgramFolders& folders);

// Names `folders` in the environment, so that every part of the run, Qt's
// and the libraries' too, uses exactly these folders whatever its own
// reading of the environment would be: HOME, and each XDG home where the
// libraries would not take it already (its variable, else the default below
// HOME). A variable the run has no need of is not added, so that the
// programs the run starts see the user's environment as the user set it
// (some take a set XDG home as the place they must use).
void NameFoldersForTheRun(const ProgramFolders& folders);

// Who besides root can change what a path leads to, now, following it as
// the system does: every folder on the way (its owner; its group where the
// group may write; every user where all may write, in a sticky folder only
// for a name still missing or the name's owner; the users and groups its
// access list lets write, and for a name still missing those its default
// list lets write in what is made there), every link on the way (its owner
// chose where it leads) and, at the end, the folder's own contents.
struct PathHands {
  std::map<uid_t, std::pair<std::string, gid_t>> users;  // user -> where first, that entry's group
  std::map<gid_t, std::string> groups;                    // group -> where first
  std::string everyone;                                   // where every user may change it; empty: nowhere
  // The path as the system resolves it now: absolute, no link, no "." or
  // "..", with the names still missing at its end.
  std::string physical;

  void Add(const PathHands& other);
};

// `path` followed from the working folder where it is relative; links are
// followed up to 40 deep, as Linux does (a longer chain ends the walk there).
PathHands HandsOn(const std::string& path);

// Whether no one but `user` is a member of `group` (named in the group's
// list, or having it as the group of the user database's entry).
bool GroupIsOnlyUsers(gid_t group, uid_t user);

// Whose rights a run of root's may use the folders `hands` describes with:
// nullopt where no single user holds them (every user may change one, a
// group of others may, or two users own them), with `why` saying so; else
// the user (0: root's own).
std::optional<uid_t> SingleHolder(const PathHands& hands, std::string* why);

}  // namespace m8
