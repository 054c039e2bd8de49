// The lock that keeps programs changing one file from coming between each
// other's read and replacement of it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace m8 {

// An exclusive lock for a read, change and replacement of a file
// (ReplaceFile) that no other program's change of it may come between: a
// FileLock of the same file in any program waits until this one is gone.
// The lock is held on the file itself (the file a link names), so changes
// of other files of its folder never wait for it. A replacement puts a new
// file under the name: a lock that was waiting for the old one finds that
// out and waits for the new one.
//
// Programs take turns in the order they began to wait: a program that has
// just given the lock up and wants it again comes after those that were
// waiting meanwhile, and whoever gives up a file it replaced lets the ones
// waiting reach the new file first. A waiting program that does not take
// its turn while the lock is free (stopped) is passed after a moment; one
// that ends gives up its place with its life, as one that ends while
// holding gives up the lock.
//
// A wait is given up as busy only when the program holding the lock gets
// nowhere for all of `patienceSeconds`: however long a holder that works
// takes, its waiters wait, until their `waiting` stops the wait (the user
// may always walk away from it). While a FileLock is held, its thread's work
// shows to the waiters (a mark it moves on as long as the thread runs or
// transfers data; a thread that is stopped, waits for a lock itself or
// sleeps moves nothing). The lock passing on to another holder, the file
// replaced and the lock given up count as work too. A program that holds a
// classic lock (lockf, fcntl F_SETLK) on the file is waited for the same
// way; its process working is its sign. Where the system gives the holder
// no thread for its mark, it holds the lock all the same, its mark still.
//
// A missing file is created empty to hold the lock, and taken away again by
// Release while it is still empty and still under its name (nothing was
// written). It works in every folder where the file can be written, a
// folder its user may not list included. Where no lock can be had, nothing
// is held and `failure` says why: the change must not go ahead.
//
// A FileLock is released by the thread that took it.
class FileLock {
 public:
  // Waits for the lock while the program holding it works, or for at most
  // `patienceSeconds` of its getting nowhere (see above). `waiting`, when
  // given, is called again and again while the lock is not had (every few
  // milliseconds): it lets a window repaint, and answers false when the wait
  // is to stop (the lock is then not had, and stopped() says so).
  explicit FileLock(const std::string& path, double patienceSeconds = 30,
                    const std::function<bool()>& waiting = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another program held the lock, and got nowhere for all the patience.
  bool busy() const { return busy_; }
  // `waiting` stopped the wait while another program held the lock.
  bool stopped() const { return stopped_; }
  // Why no lock was had although no other program held it ("" when held,
  // busy or stopped).
  const std::string& failure() const { return failure_; }
  // The folder the locked file stands in (that of the file a link names).
  std::string folder() const;
  // Gives the lock up (see above for a file it created, and for the
  // programs waiting).
  void Release();

 private:
  class Beat;  // shows the holding thread's work to the waiting programs

  std::string target_;  // the file it leads to
  int fd_ = -1;
  bool created_ = false;
  bool busy_ = false;
  bool stopped_ = false;
  std::string failure_;
  std::unique_ptr<Beat> beat_;
};

}  // namespace m8
