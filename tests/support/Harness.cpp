/*
 * Holds the process-level test helpers. ProgramFolder fills a temporary folder with the build's
 * executables, reads and writes files and settings there, and swaps programs for scripts that log
 * their start. Program starts one of those executables with a prepared environment, an optional
 * fake clock, file size limit and user id, and drops the permission-override capabilities in the
 * child before it runs. ObeyFilePermissions and FileSizeLimit change this process for their
 * lifetime and put things back in their destructors. TermIn and WaitUntil let a test poll until a
 * started program has wired its SIGTERM handler.
 */
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "common/INIFunctions.h"

namespace harness {
namespace {

// The two capabilities that let root read or write past file permissions, cleared from this
// thread's effective set by ObeyFilePermissions and from each child's bounding set by Program.
constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// Raw capget or capset with the version 3 header, which takes two data structs (capabilities 0 to
// 31, then 32 to 63); pid 0 means the calling thread.
bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

ObeyFilePermissions::ObeyFilePermissions() {
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false)) return;
  // Keeps both effective words so the destructor can put back exactly what was set.
  for (int i = 0; i < 2; ++i) saved_[i] = data[i].effective;
  // CAP_TO_INDEX picks the word and CAP_TO_MASK the bit; both capabilities here are in word 0
  // (bits 1 and 2).
  for (int cap : kOverrides) data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
  // Stays false when capset fails, and then the destructor changes nothing.
  changed_ = Capabilities(data, true);
}

ObeyFilePermissions::~ObeyFilePermissions() {
  __user_cap_data_struct data[2] = {};
  // Reads the current sets again so that only the effective words are replaced and the permitted
  // and inheritable sets stay as they are.
  if (!changed_ || !Capabilities(data, false)) return;
  for (int i = 0; i < 2; ++i) data[i].effective = saved_[i];
  Capabilities(data, true);
}

namespace {

// A write past the limit sends SIGXFSZ, which would end the process; ignored, the write fails.
void LimitFileSize(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes; the hard limit is written back as read.
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

FileSizeLimit::FileSizeLimit(qint64 bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // Kept for the destructor, which restores this soft limit.
  saved_ = limit.rlim_cur;
  LimitFileSize(rlim_t(bytes));
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // Puts back the earlier soft limit, then gives SIGXFSZ its default action again.
  limit.rlim_cur = rlim_t(saved_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, SIG_DFL);
}

ProgramFolder::ProgramFolder() {
  QDir build(SUITE_BUILD_DIR);
  // Only regular executable files are taken, so subfolders of the build folder are left out.
  for (const QString& name : build.entryList(QDir::Files | QDir::Executable)) {
    const QString from = build.filePath(name), to = dir_.filePath(name);
    // A hard link is instant; the program still sees this folder as its own.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
      QFile::copy(from, to);
  }
}

// Moves the folder back before dir_ is destroyed, so QTemporaryDir removes the path it created.
ProgramFolder::~ProgramFolder() {
  if (!renamed_.isEmpty()) QDir().rename(renamed_, dir_.path());
}

void ProgramFolder::rename(const QString& to) {
  // ASSERT_TRUE returns from this function on failure, so renamed_ is not set and path() keeps the
  // old name.
  ASSERT_TRUE(QDir().rename(path(), to)) << to.toStdString();
  renamed_ = to;
}

void ProgramFolder::writeSettings(std::initializer_list<std::pair<QString, QString>> keys) {
  QByteArray text = "[Settings]\r\n";
  for (const auto& [k, v] : keys) text += (k + "=" + v).toUtf8() + "\r\n";
  writeFile("Brovik_Studio.INI", text);
}

QString ProgramFolder::setting(const QString& key) const {
  return ReadIni(file("Brovik_Studio.INI"), "Settings", key, "?");
}

void ProgramFolder::writeFile(const QString& name, const QByteArray& bytes) const {
  // A program here is a hard link to the build's own: written through, it would change the build.
  if (QFile::exists(QDir(SUITE_BUILD_DIR).filePath(name))) QFile::remove(file(name));
  QFile f(file(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
  f.write(bytes);
}

QByteArray ProgramFolder::readFile(const QString& name) const {
  QFile f(file(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ProgramFolder::exists(const QString& name) const { return QFile::exists(file(name)); }

void ProgramFolder::replaceWithRecorder(const QString& program, int seconds) const {
  QFile::remove(file(program));
  // The script finds started.log next to itself through $0, so it logs into this folder even after
  // rename() or from another working directory.
  QByteArray script = "#!/bin/sh\necho " + program.toUtf8() + " >> \"$(dirname \"$0\")/started.log\"\n";
  // exec lets sleep take over the script's process, so it keeps running for the given seconds.
  if (seconds > 0) script += "exec sleep " + QByteArray::number(seconds) + "\n";
  writeFile(program, script);
  QFile::setPermissions(file(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList ProgramFolder::started() const {
  return QString::fromUtf8(readFile("started.log")).split('\n', Qt::SkipEmptyParts);
}

QStringList ProgramFolder::messageBoxes() const {
  return QString::fromUtf8(readFile("msgbox.log")).split('\n', Qt::SkipEmptyParts);
}

bool TermIn(qint64 pid, const QByteArray& mask) {
  QFile status("/proc/" + QString::number(pid) + "/status");
  if (!status.open(QIODevice::ReadOnly)) return false;
  // Lines look like "SigCgt:\t0000000000004000"; bit n stands for signal n+1, so SIGTERM (15) is
  // bit 14, which is 0x4000.
  for (QByteArray line; !(line = status.readLine()).isEmpty();)
    if (line.startsWith(mask + ":"))
      return (line.mid(mask.size() + 1).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

qint64 MainThreadWakeups(qint64 pid) {
  // The task whose id equals the pid is the main thread.
  QFile status(QString("/proc/%1/task/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  qint64 switches = 0;
  for (QByteArray line; !(line = status.readLine()).isEmpty();)
    if (line.contains("ctxt_switches:")) switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
  return switches;
}

QString FakeTimeLibrary() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                        "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"})
    if (QFile::exists(p)) return p;
  return {};
}

void AddEnvironment(QProcessEnvironment& env, const QStringList& settings) {
  for (const QString& kv : settings) {
    const qsizetype eq = kv.indexOf('=');
    if (eq < 0) env.remove(kv);  // a bare name: the program does without it
    else env.insert(kv.left(eq), kv.mid(eq + 1));
  }
}

Program::Program(const ProgramFolder& folder, const QString& name, std::optional<QDateTime> moment,
                 const QStringList& extraEnvironment, std::optional<qint64> fileSizeLimit,
                 std::optional<unsigned> asUser)
    : process_(std::make_unique<QProcess>()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SUITE_MSGBOX_LOG", folder.file("msgbox.log"));
  env.insert("XDG_CONFIG_HOME", folder.file("config"));
  if (moment) {
    env.insert("LD_PRELOAD", FakeTimeLibrary());
    env.insert("FAKETIME_FMT", "%s");
    env.insert("FAKETIME", "@" + QString::number(moment->toSecsSinceEpoch()));
    env.insert("FAKETIME_DONT_RESET", "1");
  }
  // Applied last, so a test's entries override the fixed ones above, and a bare name removes one
  // of them.
  AddEnvironment(env, extraEnvironment);
  process_->setProcessEnvironment(env);
  // A program run by root would read a file whose permissions forbid it; none of ours needs to.
  process_->setChildProcessModifier([fileSizeLimit, asUser] {
    // Runs in the child after fork and before exec; with the capabilities out of the bounding set,
    // the executed program cannot gain them even as root.
    for (int cap : kOverrides) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    if (fileSizeLimit) LimitFileSize(rlim_t(*fileSizeLimit));
    // Groups and gid are set before uid, because after setuid to a non-root id they could no
    // longer be changed; on any failure the child exits with 127 instead of running as root.
    if (asUser && (::setgroups(0, nullptr) != 0 || ::setgid(*asUser) != 0 || ::setuid(*asUser) != 0)) ::_exit(127);
  });
  process_->setWorkingDirectory(folder.path());
  // output() then returns standard output and standard error interleaved as written.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start(folder.file(name), {});
  process_->waitForStarted(5000);
}

Program::~Program() {
  if (running()) {
    process_->kill();
    process_->waitForFinished(3000);
  }
}

bool Program::waitForExit(int ms) {
  // When the process has already ended, waitForFinished is not called.
  return process_->state() == QProcess::NotRunning || process_->waitForFinished(ms);
}

bool Program::running() const { return process_->state() != QProcess::NotRunning; }

int Program::exitCode() const { return process_->exitCode(); }

void Program::terminate() { process_->terminate(); }

qint64 Program::pid() const { return process_->processId(); }

bool Program::waitUntilReady(int ms) {
  // The condition is met either when the program ends or when it catches SIGTERM; running()
  // afterwards tells which one happened.
  return WaitUntil([&] { return !running() || TermIn(pid(), "SigCgt"); }, ms) && running();
}

QByteArray Program::output() { return process_->readAll(); }

bool WaitUntil(const std::function<bool()>& condition, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before any wait, so one that already holds returns true at once; each
  // round can add about 40 ms, so the result can come a little after ms.
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  return true;
}

}  // namespace harness
