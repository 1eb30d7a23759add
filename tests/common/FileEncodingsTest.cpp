// Every reader of the suite's files takes a file however another editor saved it: UTF-8 with or
// without a byte-order mark, UTF-16 with its mark in either byte order, Windows-1252, and LF-only or
// CR LF line ends. A mark never becomes part of a name or of a first field.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "common/INIFunctions.h"
#include "msgwin/MessageLineReader.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/ListFile.h"
#include "records/RecordStore.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

struct Encoding {
  const char* name;
  std::function<QByteArray(const QString&)> encode;
};

QByteArray Utf16(const QString& text, QStringConverter::Encoding e, const QByteArray& mark) {
  QStringEncoder encoder(e);
  return mark + QByteArray(encoder.encode(text));
}

const Encoding kEncodings[] = {
    {"UTF-8", [](const QString& t) { return t.toUtf8(); }},
    {"UTF-8 with its mark", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
    {"UTF-16 LE", [](const QString& t) { return Utf16(t, QStringConverter::Utf16LE, "\xFF\xFE"); }},
    {"UTF-16 BE", [](const QString& t) { return Utf16(t, QStringConverter::Utf16BE, "\xFE\xFF"); }},
    {"Windows-1252", [](const QString& t) { return QString(t).replace(QChar(0x20AC), QChar(0x80)).toLatin1(); }},
};

const char* const kLineEnds[] = {"\r\n", "\n"};

// One reader: the file it reads, written from a text whose line ends are "\n", and what it must
// find there, given the line end the file was written with.
struct Reader {
  const char* name;
  QString fileName;
  QString text;
  std::function<void(const QString& folder, const QString& lineEnd)> check;
};

QList<records::RawRecord> Rows(const records::RecordStore& store, int kind) {
  QList<records::RawRecord> rows;
  for (const auto& r : store.List[kind]) rows.append({r.key, r.field});
  return rows;
}

// Two Everyday records, the first of two lines.
const QString kList = U("07:3008:00*%*shm11Café au lait\nà deux €*%*12:0012:00*%*shm11Grüße*%*\n");
QList<records::RawRecord> ListRecords(const QString& lineEnd) {
  return {{"07:3008:00", U("shm11Café au lait") + lineEnd + U("à deux €")}, {"12:0012:00", U("shm11Grüße")}};
}

const Reader kReaders[] = {
    {"settings file", "Brovik_Studio.INI", U("[Settings]\nDIS=1\ntextbh=Grüße, café €\ntextah=\n"),
     [](const QString&, const QString&) {
       EXPECT_EQ(ReadIni("DIS"), "1");
       EXPECT_EQ(ReadIni("textbh"), U("Grüße, café €"));
       EXPECT_EQ(ReadIni("textah"), "");
     }},
    {"action list file", "list0.rdf", kList,
     [](const QString&, const QString& lineEnd) {
       records::RecordStore store;
       const records::LoadResult loaded = store.LoadLists(0);
       EXPECT_EQ(loaded.rejected[0], 0);
       EXPECT_EQ(Rows(store, 0), ListRecords(lineEnd));
     }},
    {"reminder list file", "list0r.rdf", kList,
     [](const QString& folder, const QString& lineEnd) {
       EXPECT_EQ(records::ReadListFile(records::ListFilePath(folder, 0, records::ListVariant::Reminder)),
                 ListRecords(lineEnd));
     }},
    {"exchange file", "list0a.rdf", kList,
     [](const QString& folder, const QString&) {
       records::RecordStore store;
       records::KindSet ticked{};
       ticked[0] = true;
       const records::ImportPlan plan = store.PlanImport(folder, ticked);
       EXPECT_EQ(plan.rejected[0], 0);
       EXPECT_FALSE(plan.unreadable[0]);
       const records::LoadResult merged = store.LoadLists(1, ticked);
       EXPECT_EQ(merged.rejected[0], 0);
       // An import stores every line break of a message as the Editor does, CR LF.
       EXPECT_EQ(Rows(store, 0), ListRecords("\r\n"));
     }},
    {"message line", "m.rdf",
     U("10:35*%*12*%*0*%*1*%*6300*%*1665*%*12632256*%*16777215*%*8404992*%*24*%*MS Sans Serif*%*True*%*"
       "False*%*Café\nà deux €\n"),
     [](const QString& folder, const QString&) {
       const auto content = msgwin::ReadMessageFile(folder + "/m.rdf");
       ASSERT_TRUE(content.has_value());
       EXPECT_EQ(content->time, "10:35");
       EXPECT_TRUE(content->bold);
       EXPECT_EQ(content->message, U("Café\nà deux €"));
     }},
};

TEST(FileEncodings, EveryReaderTakesEveryEncodingAndLineEnd) {
  platform::SetClock(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
  for (const Reader& reader : kReaders) {
    for (const Encoding& encoding : kEncodings) {
      for (const QString lineEnd : kLineEnds) {
        SCOPED_TRACE(std::string(reader.name) + ", " + encoding.name + (lineEnd == "\n" ? ", LF" : ", CR LF"));
        QTemporaryDir dir;
        platform::SetProgramFolder(dir.path());
        common::SetSettingsFileFromProgramFolder();
        if (reader.fileName != "Brovik_Studio.INI") WriteIni("DIS", "1");
        QFile file(dir.filePath(reader.fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoding.encode(QString(reader.text).replace("\n", lineEnd)));
        file.close();
        reader.check(dir.path(), lineEnd);
      }
    }
  }
  platform::ReleaseClock();
}

}  // namespace
