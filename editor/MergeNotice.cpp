// What the Editor tells the user when its save joins the records of another Editor's save.
#include "editor/MergeNotice.h"

#include <QRegularExpression>
#include <QStringList>

#include "editor/Exchange.h"
#include "records/RecordKeys.h"

namespace editor {
namespace {

constexpr int kNamed = 3;        // records named in one line; the rest are counted
constexpr int kNameLength = 40;  // characters of a message that name its record

QString RecordName(const records::RawRecord& record) {
  QString text = records::MessageText(record.field);
  const qsizetype lineEnd = text.indexOf(QRegularExpression("[\r\n]"));
  bool cut = lineEnd >= 0;
  if (cut) text.truncate(lineEnd);
  if (text.size() > kNameLength) {
    text.truncate(kNameLength);
    if (text.back().isHighSurrogate()) text.chop(1);
    cut = true;
  }
  return "\"" + text + (cut ? "...\"" : "\"");
}

QString Records(const QList<records::RawRecord>& list) {
  QStringList names;
  for (qsizetype i = 0; i < list.size() && i < kNamed; ++i) names << RecordName(list[i]);
  QString text = names.join(", ");
  if (list.size() > kNamed) text += QString(" and %1 more").arg(list.size() - kNamed);
  return text;
}

// One line for each thing the save does to the kind; none when it only takes the file as it is.
QStringList WhatHappens(const records::MergedKind& merged) {
  QStringList lines;
  auto line = [&lines](const QList<records::RawRecord>& list, const char* one, const char* more) {
    if (!list.isEmpty()) lines << "- " + QString(list.size() == 1 ? one : more).arg(Records(list));
  };
  line(merged.kept, "kept, as that save put it there: %1", "kept, as that save put them there: %1");
  line(merged.added, "added here and saved with them: %1", "added here and saved with them: %1");
  line(merged.back, "deleted or changed here, but kept by that save, so it comes back as it was: %1",
       "deleted or changed here, but kept by that save, so they come back as they were: %1");
  line(merged.dropped, "deleted by that save, so it is gone here too: %1",
       "deleted by that save, so they are gone here too: %1");
  return lines;
}

}  // namespace

QString SavedMeanwhileText(const records::MergeReport& report) {
  QList<int> kinds;
  for (int kind = 0; kind < records::kKindCount; ++kind)
    if (report.kinds[kind]) kinds << kind;
  auto fileOf = [](int kind) {
    records::KindSet one{};
    one[kind] = true;
    return KindFilesList(one, records::ListVariant::Action);
  };
  if (kinds.size() == 1) {
    const QStringList lines = WhatHappens(*report.kinds[kinds[0]]);
    return "Another Editor has saved the list " + fileOf(kinds[0]) +
           " since this one opened it, and you changed it too. Your save joins the two" +
           (lines.isEmpty() ? "." : ":\n" + lines.join('\n'));
  }
  QStringList parts;
  for (int kind : kinds) parts << (QStringList{fileOf(kind) + ":"} + WhatHappens(*report.kinds[kind])).join('\n');
  return "Another Editor has saved these lists since this one opened them, and you changed them too. Your save "
         "joins the two:\n\n" +
         parts.join("\n\n");
}

}  // namespace editor
