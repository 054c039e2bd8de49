#include "app/mainwindow/qtsettingsplace.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace m8 {

void KeepQtSettingsInOwnHome() {
#if defined(Q_OS_UNIX)
  struct stat home {};
  if (::stat(QFile::encodeName(QDir::homePath()).constData(), &home) != 0 || home.st_uid == ::geteuid()) return;
  // This user's own home, as the user database gives it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return;
  const QString own = QFile::decodeName(found->pw_dir) + "/.config";
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, own);
#endif
}

}  // namespace m8
