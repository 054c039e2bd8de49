#include "app/openlink.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QVariant>

#include <string>
#include <vector>

#include "core/startprogram.h"

namespace m8 {

namespace {

constexpr const char* kStartedEnvironment = "m8StartedProgramsEnvironment";

}  // namespace

void SetStartedProgramsEnvironment(const QStringList& environment) {
  qApp->setProperty(kStartedEnvironment, environment);
}

bool OpenLink(const QUrl& url) {
  const QVariant set = qApp ? qApp->property(kStartedEnvironment) : QVariant();
  if (!set.isValid()) return QDesktopServices::openUrl(url);
  std::vector<std::string> environment;
  std::string path, home = "/";
  for (const QString& entry : set.toStringList()) {
    environment.push_back(QFile::encodeName(entry).toStdString());
    if (entry.startsWith("PATH=")) path = environment.back().substr(5);
    if (entry.startsWith("HOME=")) home = environment.back().substr(5);
  }
  const std::string opener = FindProgram("xdg-open", path);
  if (opener.empty()) return false;
  return StartOnItsOwn({opener, url.toEncoded().toStdString()}, environment, home, nullptr);
}

}  // namespace m8
