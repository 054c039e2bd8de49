#include <QApplication>

#include <cstdio>
#include <string>

#include "app/mainwindow/mainwindow.h"
#include "app/sessionend.h"
#include "core/fileio.h"
#include "core/runidentity.h"

int main(int argc, char** argv) {
  // Before any file is opened and any thread started: root's run in a
  // user's folder has that user's rights, and only those, to the end.
  std::string said;
  const m8::RunIdentity identity = m8::TakeFilesOwnersIdentity(m8::ProgramFolderOf(argc > 0 ? argv[0] : nullptr), &said);
  if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
  if (identity == m8::RunIdentity::Failed) return 1;
  // A save past the file-size limit fails with a message; the game stays.
  m8::IgnoreFileSizeSignal();
  // Before anything else: a SIGTERM during start-up waits until the window
  // hears it, which it does from its first start-up step on.
  m8::InstallEndSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Morventa8");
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
