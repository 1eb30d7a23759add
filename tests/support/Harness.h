// Process-level tests: a temporary program folder holding the built programs, started for real.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace harness {

class ProgramFolder {
 public:
  ProgramFolder();  // every program of the build, linked into a fresh folder
  ~ProgramFolder();

  QString path() const { return renamed_.isEmpty() ? dir_.path() : renamed_; }
  QString file(const QString& name) const { return path() + "/" + name; }

  // Renames the folder, as a user may while its programs run; path() and file() follow it. (It gets
  // its first name back before it is removed.)
  void rename(const QString& to);

  // Writes the settings file with these keys (section Settings), replacing any earlier one.
  void writeSettings(std::initializer_list<std::pair<QString, QString>> keys);
  // ReadIni of this folder's settings file ("?" when missing).
  QString setting(const QString& key) const;

  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;
  bool exists(const QString& name) const;

  // Replaces a program by a script that only appends its name to "started.log" (and stays
  // running for `seconds` when asked), so a test can see which programs were started.
  void replaceWithRecorder(const QString& program, int seconds = 0) const;
  QStringList started() const;  // the lines of "started.log"

  // The message boxes a program showed: "title<TAB>text" per line.
  QStringList messageBoxes() const;

 private:
  QTemporaryDir dir_;
  QString renamed_;
};

class Program {
 public:
  // Starts the named program of the folder on the offscreen platform. With a moment given, its
  // clock starts there (libfaketime) and runs on in real time.
  // With a file size limit, every write past that many bytes of a file fails (EFBIG), as on a
  // full disk.
  // With a user id, the program runs as that user and group, with no other groups (the test runs
  // as root); the folder and what it needs there must be open to that user.
  Program(const ProgramFolder& folder, const QString& name, std::optional<QDateTime> moment = std::nullopt,
          const QStringList& extraEnvironment = {}, std::optional<qint64> fileSizeLimit = std::nullopt,
          std::optional<unsigned> asUser = std::nullopt);
  ~Program();

  bool waitForExit(int ms = 20000);
  bool running() const;
  int exitCode() const;
  void terminate();  // SIGTERM
  qint64 pid() const;
  // Waits until the program catches SIGTERM, that is until its window is up and its closing is
  // wired, so a test never signals a program that is still starting. False when it ended first.
  bool waitUntilReady(int ms = 30000);
  QByteArray output();

 private:
  std::unique_ptr<QProcess> process_;
};

// While it lives, file permissions bind this thread even when it runs as root: the capabilities that
// override them leave its effective set, so a test can make a file unreadable. (The programs that
// Program starts never have them.)
class ObeyFilePermissions {
 public:
  ObeyFilePermissions();
  ~ObeyFilePermissions();
  ObeyFilePermissions(const ObeyFilePermissions&) = delete;
  ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

 private:
  unsigned saved_[2] = {0, 0};  // the effective sets before
  bool changed_ = false;
};

// While it lives, every write of this process past `bytes` of a file fails (EFBIG), as on a full
// disk: a write that fails after its file was opened.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long saved_ = 0;
};

// Polls until the condition holds or the time runs out, serving the event loop meanwhile.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000);

// Whether SIGTERM is set in one of the masks of /proc/PID/status ("SigCgt" caught, "SigIgn" ignored).
bool TermIn(qint64 pid, const QByteArray& mask);

// How often the main thread of the process has woken: its context switches so far (-1 when it has
// ended). A thread that waits for events switches only when it wakes.
qint64 MainThreadWakeups(qint64 pid);

// libfaketime's preload library, empty when it is not installed.
QString FakeTimeLibrary();

// Adds each "NAME=value" of `settings` to `env`, replacing a value it had; a bare "NAME" removes it.
void AddEnvironment(QProcessEnvironment& env, const QStringList& settings);

}  // namespace harness
