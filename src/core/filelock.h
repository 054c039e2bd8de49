// The lock that keeps programs changing one file from coming between each
// other's read and replacement of it.
#pragma once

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
// waiting reach the new file first. The patience counts from the last sign
// that the other programs get on (the file replaced, or the lock given up):
// a lock is given up as busy only when one program held it for all that
// time. A waiting program that does not take its turn while the lock is
// free (stopped) is passed after a moment; one that ends gives up its place
// with its life, as one that ends while holding gives up the lock.
//
// A missing file is created empty to hold the lock, and taken away again by
// Release while it is still empty and still under its name (nothing was
// written). It works in every folder where the file can be written, a
// folder its user may not list included. Where no lock can be had, nothing
// is held and `failure` says why: the change must not go ahead. Where the
// system keeps no locks at all, nothing is held, `busy` is false and
// `failure` is empty.
class FileLock {
 public:
  // Waits for the lock while another program holds it for at most
  // `patienceSeconds` (see above).
  explicit FileLock(const std::string& path, double patienceSeconds = 30);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another program held the lock for all the wait.
  bool busy() const { return busy_; }
  // Why no lock was had although no other program held it ("" when held,
  // busy, or where the system keeps no locks).
  const std::string& failure() const { return failure_; }
  // The folder the locked file stands in (that of the file a link names).
  std::string folder() const;
  // Gives the lock up (see above for a file it created, and for the
  // programs waiting).
  void Release();

 private:
  std::string target_;
  int fd_ = -1;
  bool created_ = false;
  bool busy_ = false;
  std::string failure_;
};

}  // namespace m8
