// The rules of the export and import dialogs: the folder name, the copy of the snapshots, the
// exchange files a folder holds.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "records/RecordStore.h"

namespace editor {

// Every character of text found in set becomes one blank, in place; the length stays.
QString& StripForbiddenChars(QString& text, const QString& set);

// The characters a folder name may not hold: < , > : / \ | ? * and the double quote.
QString ForbiddenNameChars();

// The typed name as the dialog writes it back: forbidden characters blanked, then trimmed.
QString CleanFolderName(QString typed);

// Why a cleaned name cannot name a new folder inside the chosen one; empty when it can.
QString FolderNameRefusal(const QString& cleaned);

// The chosen folder joined with the name, one separator between them.
QString ExportTarget(const QString& parent, const QString& name);

enum class ExportStatus { Done, FolderExists, CreateFailed, CopyFailed };

struct ExportResult {
  ExportStatus status = ExportStatus::Done;
  records::KindSet failed{};  // kinds whose snapshot was missing or could not be copied
};

// The export snapshot of each kind, as RecordStore::Snapshot gives it.
using Snapshots = std::array<std::optional<QByteArray>, records::kKindCount>;
Snapshots SnapshotsOf(const records::RecordStore& store);

// Makes target (it must not exist yet) holding the snapshot of each ticked kind as "listNa.rdf".
// Target appears whole or not at all: when a copy fails, or the export is stopped, no folder of
// that name is left, and the same name can be retried; what a stopped export left in the folder
// of target goes at the next export into it.
ExportResult ExportLists(const QString& target, const records::KindSet& ticked, const Snapshots& snapshots);

// What exports of the Editors of programFolder that were stopped left, wherever they exported to:
// the next start of an Editor removes it.
void RemoveKilledExports(const QString& programFolder);

// Runs just before a whole export takes the name the user chose (tests stop an export there).
void SetBeforeExportRename(std::function<void()> hook);

// The message for an export that did not complete; empty for Done.
QString ExportFailureText(const QString& target, const ExportResult& result);

// The kinds whose exchange file "listNa.rdf" lies in folder.
records::KindSet ExchangeKindsIn(const QString& folder);

// Where the import's folder chooser opens: the folder the last export of this session made while
// it is there, else the home folder; never the program folder, the one folder the import refuses.
QString ImportStartFolder(const QString& lastExport);

// Whether path names the program folder, however it is spelled.
bool IsProgramFolder(const QString& path);

// The kind as the exchange dialogs' boxes name it ("Each LastDay of month" for kind 11).
QString ExchangeKindName(int kind);

// The kind names of the set as the boxes read, each quoted, joined with ", ".
QString KindList(const records::KindSet& kinds);

bool AnyKind(const records::KindSet& kinds);

// One line per file that had records that could not be read: how many, which file, which kind
// (an exchange file's kind named as the dialogs' boxes name it). Empty when there were none.
QString UnreadRecordsList(const std::array<int, records::kKindCount>& unread, records::ListVariant variant);

// One line per kind of the set: its file of the variant and its name, as list5.rdf ("Friday").
QString KindFilesList(const records::KindSet& kinds, records::ListVariant variant);

// One line per kind, named as its box, of which an import would leave records out: those beyond
// what a list can hold, or all of them when they are Special days before today. Empty when none.
QString LeftOutRecords(const records::ImportPlan& plan);

}  // namespace editor
