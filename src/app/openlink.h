// Opening a link in the user's browser.
#pragma once

#include <QStringList>
#include <QUrl>

namespace m8 {

// Where the run took on another user's identity (root's run in a user's
// folders), the programs it starts get only this environment, /dev/null as
// their input and outputs and no other descriptor of the run's. Set once by
// main() on the application object.
void SetStartedProgramsEnvironment(const QStringList& environment);

// Opens `url` in the browser: through the desktop as usual, or, where the
// run set an environment for what it starts, with xdg-open started as
// above. False where no browser could be started.
bool OpenLink(const QUrl& url);

}  // namespace m8
