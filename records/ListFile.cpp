// The list file container: names, the splitting rule and the whole-file writer.
#include "records/ListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/commitjournal.h"
#include "platform/paths.h"
#include "platform/suitefile.h"

namespace records {

// The array is built once, at the first call, and its index is the kind number, so names[8] is
// "Special day", matching Kind::SpecialDay.
const std::array<QString, kKindCount>& KindNames() {
  static const std::array<QString, kKindCount> names = {
      "Everyday", "Monday",   "Tuesday",     "Wednesday", "Thursday",   "Friday",
      "Saturday", "Sunday",   "Special day", "Each year", "Each month", "LD of month"};
  return names;
}

QString ListFileName(int kind, ListVariant variant) {
  // Indexed by the enum's value: Action 0 gives "", Reminder "r", Snapshot "t" and Exchange "a".
  // For example, kind 9 as Reminder gives "list9r.rdf".
  static const char* suffix[] = {"", "r", "t", "a"};
  return "list" + QString::number(kind) + suffix[static_cast<int>(variant)] + ".rdf";
}

QString ListFilePath(const QString& folder, int kind, ListVariant variant) {
  return folder + "/" + ListFileName(kind, variant);
}

QString ListFilePath(int kind, ListVariant variant) {
  return ListFilePath(platform::ProgramFolder(), kind, variant);
}

QList<RawRecord> SplitList(const QByteArray& fileBytes, int* unpaired) {
  QList<RawRecord> records;
  // Reset before any early return, so an empty file reports no unpaired text.
  if (unpaired) *unpaired = 0;
  // The bytes are normalised first, so the separator search below always runs on the UTF-8 form.
  const QByteArray bytes = platform::SuiteBytes(fileBytes);
  if (bytes.isEmpty()) return records;
  QList<QByteArray> elements;
  qsizetype start = 0;
  while (true) {
    qsizetype at = bytes.indexOf(kSeparator, start);
    if (at < 0) {
      elements.append(bytes.mid(start));
      break;
    }
    elements.append(bytes.mid(start, at - start));
    start = at + kSeparator.size();
  }
  // Worked example: "a*%*b*%*\r\n" splits into a, b and "\r\n", so m = 3 and pairs = 1, giving the
  // record (a, b). The trailing element is blank, so unpaired stays 0. With "a*%*b*%*c*%*\r\n", m
  // = 4 and pairs is still 1, and the leftover "c" sets unpaired to 1.
  const qsizetype pairs = (elements.size() - 1) / 2;
  if (unpaired)
    for (qsizetype e = 2 * pairs; e < elements.size(); ++e)
      if (!elements[e].trimmed().isEmpty()) *unpaired = 1;
  records.reserve(pairs);
  for (qsizetype r = 0; r < pairs; ++r)
    records.append({platform::DecodeText(elements[2 * r]), platform::DecodeText(elements[2 * r + 1])});
  return records;
}

bool IsListFileName(const QString& name) {
  // The pattern is anchored at both ends and admits only kinds 0 to 11: "list10a.rdf" matches, but
  // "list12.rdf" and "list1.rdf.bak" do not.
  static const QRegularExpression pattern("^list([0-9]|1[01])[rta]?\\.rdf$");
  return pattern.match(name).hasMatch();
}

QString SaveJournalPath(const QString& folder) { return folder + "/lists.journal"; }
QString ListsLockPath(const QString& folder) { return folder + "/lists.lock"; }

namespace {

// A symbolic link to no file is a missing file; a folder, pipe or device cannot be read.
std::optional<ListBytes> ReadWhole(const QString& path) {
  // A missing file gives present = false with no bytes. A failed read gives nothing, which callers
  // keep apart from an empty list.
  platform::SuiteFile file = platform::ReadSuiteFile(path, platform::kListFileLimit);
  if (file.state == platform::SuiteFile::State::Missing) return ListBytes();
  if (!file.Read()) return std::nullopt;
  return ListBytes{true, std::move(file.bytes)};
}

}  // namespace

std::optional<ListBytes> ReadListBytes(const QString& path) {
  const QFileInfo info(path);
  const QString journal = SaveJournalPath(info.path());
  // The staged copy is used only when the journal can be read and names this file as a target;
  // otherwise the file at path is read as it stands.
  if (QFile::exists(journal))
    if (const auto plan = platform::ReadJournal(journal, IsListFileName))
      if (const auto source = platform::CommittedSource(journal, *plan, info.fileName())) {
        if (source->isEmpty()) return ListBytes();
        // Renamed in meanwhile, the file itself holds the same bytes.
        if (auto staged = ReadWhole(*source); staged && staged->present) return staged;
      }
  // This is also the fallback when the staged copy has already been renamed into place.
  return ReadWhole(path);
}

QStringList ListFileProblems(const QString& folder, std::initializer_list<ListVariant> variants) {
  QStringList problems;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (ListVariant variant : variants) {
      const QString path = ListFilePath(folder, kind, variant);
      const auto state = platform::SuiteFileStateOf(path, platform::kListFileLimit);
      // Only these two states count: a missing or merely unreadable file is left out of this list.
      if (state == platform::SuiteFile::State::NotRegular || state == platform::SuiteFile::State::TooLarge)
        problems << platform::SuiteFileProblem(path, state);
    }
  return problems;
}

QStringList ListFileRefusals(const QString& folder, std::initializer_list<ListVariant> variants) {
  // A folder that takes no new file gives this one sentence, and no file is checked.
  if (const QString refused = platform::FolderRefusal(folder); !refused.isEmpty())
    return {platform::AsSentence(refused)};
  QStringList refusals;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (ListVariant variant : variants) {
      const QString path = ListFilePath(folder, kind, variant);
      if (const QString cause = platform::RefusalCause(path, platform::FileUse::Write); !cause.isEmpty())
        refusals << "The file " + path + " cannot be written: " + cause + ".";
    }
  return refusals;
}

QString ListFileReadRefusal(const QString& path) {
  // A size past the limit is reported in its own words, ahead of the general cause for reading.
  if (platform::SuiteFileStateOf(path, platform::kListFileLimit) == platform::SuiteFile::State::TooLarge)
    return QStringLiteral("it is far larger than any list the programs write");
  return platform::RefusalCause(path, platform::FileUse::Read);
}

QStringList SaveFileProblems(const QString& folder) {
  // Only the action and reminder files are checked. The journal is checked with the small-file
  // limit, but only a journal's name that holds no regular file is listed here.
  QStringList problems = ListFileRefusals(folder, {ListVariant::Action, ListVariant::Reminder});
  const QString journal = SaveJournalPath(folder);
  const auto state = platform::SuiteFileStateOf(journal, platform::kSmallFileLimit);
  if (state == platform::SuiteFile::State::NotRegular) problems << platform::SuiteFileProblem(journal, state);
  return problems;
}

QList<RawRecord> ReadListFile(const QString& path) {
  const auto file = ReadListBytes(path);
  // A missing file (present false) and an unreadable one (nothing) both end as an empty list.
  return file ? SplitList(file->bytes) : QList<RawRecord>();
}

QList<RawRecord> OnlyShownMessages(QList<RawRecord> records) {
  // The test is a case-sensitive prefix test on the field alone; keys are not looked at.
  records.removeIf([](const RawRecord& r) { return !r.field.startsWith("shm"); });
  return records;
}

QByteArray JoinList(const QList<RawRecord>& records) {
  QByteArray bytes;
  for (const auto& r : records)
    bytes += platform::EncodeText(r.key) + kSeparator + platform::EncodeText(r.field) + kSeparator;
  // One record (k, f) gives "k*%*f*%*\r\n", which SplitList reads back as one record. No records
  // gives "*%*\r\n": this splits into "" and "\r\n", so m = 2 gives zero pairs, and nothing is
  // flagged as unpaired.
  if (records.isEmpty()) bytes = kSeparator;
  return bytes + kLineEnd;
}

bool WriteListFile(const QString& path, const QByteArray& bytes) {
  platform::StagedFile file;
  // Commit runs only when Stage succeeded.
  return file.Stage(path, bytes) && file.Commit();
}

}  // namespace records
