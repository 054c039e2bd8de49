#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

#include "app/mainwindow/mainwindow.h"
#include "app/openlink.h"
#include "app/sessionend.h"
#include "core/fileio.h"
#include "core/runidentity.h"

int main(int argc, char** argv) {
  // Before any file is opened and any thread started: root's run in a
  // user's folders has that user's rights, and only those, to the end; one
  // in folders that no single user holds does not start.
  std::string said;
  std::vector<std::string> startedEnvironment;
  const m8::RunIdentity identity =
      m8::TakeFilesOwnersIdentity(m8::ProgramFolderOf(argc > 0 ? argv[0] : nullptr), &said, &startedEnvironment);
  if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
  if (identity == m8::RunIdentity::Failed) return 1;
  // A save past the file-size limit fails with a message; the game stays.
  m8::IgnoreFileSizeSignal();
  // Before anything else: a SIGTERM during start-up waits until the window
  // hears it, which it does from its first start-up step on.
  m8::InstallEndSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Morventa8");
  if (identity == m8::RunIdentity::Taken) {
    QStringList environment;
    for (const std::string& entry : startedEnvironment) environment << QFile::decodeName(entry.c_str());
    m8::SetStartedProgramsEnvironment(environment);
  }
  m8::MainWindowOptions options;
  options.handleSessionEnd = true;
  m8::MainWindow w(options);
  // A start-up that met a fatal error has said so and saved nothing.
  if (w.startupFailed()) return 1;
  // Told to stop while starting: the exit steps have run.
  if (w.programEnded()) return w.exitCode();
  w.show();
  return app.exec();
}
