// Where Qt keeps what its own dialogs remember.
#pragma once

namespace m8 {

// Qt's file dialogs keep the folders visited and their layout in
// "QtProject.conf" of the configuration folder under HOME, which they make
// when it is missing, and read and replace at every dialog. Where HOME is
// another user's (an administrator's run with `sudo -E` or a sudo that keeps
// HOME), those files go to the configuration folder of this process's own
// user instead: nothing of Qt's is then made, replaced or read in the
// other user's home, and no link its owner placed there is followed. Where
// HOME is this user's own, nothing changes.
void KeepQtSettingsInOwnHome();

}  // namespace m8
