// The notice of a save that joins another Editor's save: it says what happens to whose records.
#include <gtest/gtest.h>

#include "editor/MergeNotice.h"
#include "records/RecordKeys.h"

namespace {

using records::MergedKind;
using records::RawRecord;

// Every record gets the same key, so only the message text tells the notice's names apart.
QList<RawRecord> Named(const QStringList& texts) {
  QList<RawRecord> list;
  for (const QString& text : texts) list.append({"07:0007:00", records::MakeActionField(text)});
  return list;
}

TEST(MergeNotice, SaysForEachCaseWhatTheJoinedListHolds) {
  const QString everyday = "Another Editor has saved the list list0.rdf (\"Everyday\") since this one opened it, "
                           "and you changed it too. Your save joins the two";
  struct Case {
    const char* name;
    MergedKind merged;
    QString text;
  };
  // A MergedKind's four lists give, in order, the "kept", "added here", "comes back as it was" and
  // "deleted by that save" lines. An empty list leaves its line out, and one record reads "it"
  // where several read "them".
  const Case cases[] = {
      {"the other added, this deleted",
       {Named({"Lunch"}), {}, Named({"Call home"}), {}},
       everyday + ":\n- kept, as that save put it there: \"Lunch\"\n"
                  "- deleted or changed here, but kept by that save, so it comes back as it was: \"Call home\""},
      {"both added",
       {Named({"Lunch", "Gym"}), Named({"Walk"}), {}, {}},
       everyday + ":\n- kept, as that save put them there: \"Lunch\", \"Gym\"\n"
                  "- added here and saved with them: \"Walk\""},
      {"both changed",
       {Named({"Lunch"}), Named({"Call mum"}), Named({"Call home"}), Named({"Old"})},
       everyday + ":\n- kept, as that save put it there: \"Lunch\"\n- added here and saved with them: \"Call mum\"\n"
                  "- deleted or changed here, but kept by that save, so it comes back as it was: \"Call home\"\n"
                  "- deleted by that save, so it is gone here too: \"Old\""},
      {"many deleted here",
       {{}, {}, Named({"a", "b", "c", "d", "e"}), {}},
       everyday + ":\n- deleted or changed here, but kept by that save, so they come back as they were: "
                  "\"a\", \"b\", \"c\" and 2 more"},
      {"a long message of lines",
       {Named({"First line\r\nsecond", QString(60, 'x')}), {}, {}, {}},
       everyday + ":\n- kept, as that save put them there: \"First line...\", \"" + QString(40, 'x') + "...\""},
      {"nothing but the file's bytes", {}, everyday + "."},
  };
  // Only kind 0 is filled, so the heading names list0.rdf alone. A line names at most three
  // records and ends in "and N more", and a name is cut at its first line break or after 40
  // characters, followed by "...".
  for (const Case& c : cases) {
    records::MergeReport report;
    report.kinds[0] = c.merged;
    EXPECT_EQ(editor::SavedMeanwhileText(report).toStdString(), c.text.toStdString()) << c.name;
  }
}

// With two kinds changed, the heading turns plural and each list gets its own file name, title and
// lines, with a blank line between lists.
TEST(MergeNotice, NamesEachListBothChanged) {
  records::MergeReport report;
  report.kinds[1] = MergedKind{Named({"Meet"}), {}, {}, {}};
  report.kinds[8] = MergedKind{{}, Named({"Trip"}), {}, {}};
  EXPECT_EQ(editor::SavedMeanwhileText(report).toStdString(),
            "Another Editor has saved these lists since this one opened them, and you changed them too. Your save "
            "joins the two:\n\nlist1.rdf (\"Monday\"):\n- kept, as that save put it there: \"Meet\"\n\n"
            "list8.rdf (\"Special day\"):\n- added here and saved with them: \"Trip\"");
}

}  // namespace
