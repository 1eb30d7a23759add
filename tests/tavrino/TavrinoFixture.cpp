// The fixture of Tavrino's widget tests.
#include "tests/tavrino/TavrinoFixture.h"

#include <QFile>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/clock.h"
#include "platform/closeprogram.h"
#include "platform/paths.h"
#include "tavrino/TavrinoState.h"

// The date and time carry no time spec, so the moment is in local time on 2024-03-16.
QDateTime TavrinoFixture::Moment(const QString& hhmmss) {
  return QDateTime(QDate(2024, 3, 16), QTime::fromString(hhmmss, "hh:mm:ss"));
}

// Recorders stand in for every program Tavrino may start. The program folder is set before the
// settings file because the settings file is found from it. Message boxes are answered Ok, and
// their texts are collected in boxes.
void TavrinoFixture::SetUp() {
  folder = std::make_unique<harness::ProgramFolder>();
  for (const char* p : {"m", "m2", "Editor", "Set", "Notebook", "Calmoro", "Vistrel"}) folder->replaceWithRecorder(p);
  platform::SetProgramFolder(folder->path());
  common::SetSettingsFileFromProgramFolder();
  platform::SetClock(Moment());
  platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
    boxes << call.text;
    return QMessageBox::Ok;
  });
  ResetTavrinoState();
  WriteSettings();
}

// The window is destroyed first, while the box answerer and the pinned clock are still in place
// for anything it does as it closes.
void TavrinoFixture::TearDown() {
  form.reset();
  platform::SetMsgBoxAnswerer({});
  platform::ReleaseClock();
}

// Writes every default key in the defaults' order. A key in changes replaces the default value,
// and if a key is given twice the last one wins. Keys that are not among the defaults are ignored,
// so {"ssact","0"} gives "ssact=0\r\n" and nothing else changes.
void TavrinoFixture::WriteSettings(std::initializer_list<std::pair<QString, QString>> changes) {
  QByteArray text = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) {
    QString value = d.value;
    bool missing = false;
    for (const auto& [k, v] : changes)
      if (k == d.key) {
        value = v;
        missing = v == "<missing>";
      }
    if (!missing) text += QByteArray(d.key) + "=" + value.toUtf8() + "\r\n";
  }
  folder->writeFile("Brovik_Studio.INI", text);
}

void TavrinoFixture::Set(const QString& key, const QString& value) { WriteIni(key, value); }

QString TavrinoFixture::Setting(const QString& key) const { return ReadIni(key); }

// Writes all records on one line: ("10:01","10:01","Tea") becomes "10:0110:01*%*shm00Tea*%*", and
// the line ends with "\r\n".
void TavrinoFixture::WriteEveryday(std::initializer_list<std::tuple<QString, QString, QString>> records) {
  QByteArray bytes;
  for (const auto& [action, message, text] : records)
    bytes += (action + message).toUtf8() + "*%*shm00" + text.toUtf8() + "*%*";
  folder->writeFile("list0.rdf", bytes + "\r\n");
}

// With start false, Timer2_Tick is not run, and the window stays as it is before the start-up
// timer.
frmMain& TavrinoFixture::Open(bool start) {
  form = std::make_unique<frmMain>();
  form->Form_Load();
  form->Form_Activate();
  form->Timer1_Tick();  // the clock ticks before the start-up timer, as at a real start
  if (start) form->Timer2_Tick();
  return *form;
}

QStringList TavrinoFixture::MessageFields() const {
  if (!folder->exists("m.rdf")) return {};
  QString text = QString::fromUtf8(folder->readFile("m.rdf"));
  // Drops the closing "\r\n" so that the last field is the bare message; in these tests the
  // message is field 13.
  text.chop(2);
  return text.split("*%*");
}

void TavrinoFixture::UseRealProgram(const QString& name) {
  // The recorder is removed first because QFile::copy does not overwrite an existing file.
  QFile::remove(folder->file(name));
  ASSERT_TRUE(QFile::copy(QString(SUITE_PROGRAMS) + "/" + name, folder->file(name))) << name.toStdString();
}

bool TavrinoFixture::Runs(const QString& name) const {
  return !platform::ProcessesRunning(folder->file(name)).empty();
}

// Only the first matching process is checked, through the SigCgt (caught signals) line of its
// /proc status.
bool TavrinoFixture::Ready(const QString& name) const {
  const std::vector<pid_t> pids = platform::ProcessesRunning(folder->file(name));
  return !pids.empty() && harness::TermIn(pids.front(), "SigCgt");
}
