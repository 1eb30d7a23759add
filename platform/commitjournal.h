// A commit of several staged files in one folder that a kill cannot leave half done.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// What one commit does, by file names inside the journal's folder: every staged file is put in
// place of its target (CommitStaged), then the removals follow. A target that is a symbolic link is
// written and removed where it points, and its staged file lies there: the plan then holds that
// staged file's absolute path.
struct CommitPlan {
  QList<std::pair<QString, QString>> renames;  // staged name (or path), target name
  QStringList removals;
  bool operator==(const CommitPlan&) const = default;
};

// Which targets a journal may name; a journal naming any other file is not followed.
using OwnFileName = std::function<bool(const QString& name)>;

// Writes the journal whole and on disk, before the first rename: from then on the commit counts
// as made, and whoever finds the journal finishes it. False when it could not be written.
bool WriteJournal(const QString& journal, const CommitPlan& plan);

// The staged entry of a plan for a staged file at path: its name when it lies beside the journal.
QString StagedEntry(const QString& journal, const QString& stagedPath);

// The plan of the journal; nothing when there is none, or it is damaged, or it names a file that
// is not `ours` or a staged file that is not one of its target (where the target points now).
std::optional<CommitPlan> ReadJournal(const QString& journal, const OwnFileName& ours);

// Carries out what is left of the plan (a staged file already gone was put in place before).
// `step` is told the number of each step before it runs: every rename, then every removal. The
// journal stays: whoever finishes the commit removes it (EndJournal) once all it stands for is done.
// False when a rename failed.
bool FinishJournal(const QString& journal, const CommitPlan& plan, const std::function<void(int)>& step = {});

// Removes the journal; true when it is gone. What is no regular file (a pipe, a device, a folder,
// or a link to one) is left, and false returned.
bool EndJournal(const QString& journal);

// The file a reader takes for target while the journal stands: its staged file while that is
// still there, an empty text when the commit removes it, and nothing when the plan leaves it alone
// or its staged file has been renamed already.
std::optional<QString> CommittedSource(const QString& journal, const CommitPlan& plan, const QString& target);

}  // namespace platform
