// A save killed at any moment leaves every list file whole: as it was before or as the save writes it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMap>
#include <QRandomGenerator>

#include "StoreFixture.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

// Every kind but one full of records; the empty kind differs between the two versions, so the
// deletion of an empty kind's files is interrupted too.
void Fill(RecordStore& store, const QString& text, int emptyKind) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (kind == emptyKind) continue;
    for (int i = 0; i < 300; ++i) {
      KeyParts p{i / 60, i % 60, 23, 59, 2024, 1 + i % 12, 1 + i % 28, i % 11};
      store.InsertRow(kind, {"", *MakeActionKey(kind, p), "", MakeActionField(text + QString(150, 'x'))});
    }
  }
}

QMap<QString, QByteArray> ListFiles(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (auto v : {ListVariant::Action, ListVariant::Reminder}) {
      QFile f(ListFilePath(folder, kind, v));
      files[ListFileName(kind, v)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
  return files;
}

using Interrupted = StoreFolder;

TEST_F(Interrupted, EveryFileIsOldOrNewNeverHalf) {
  RecordStore oldStore, newStore;
  Fill(oldStore, "old", 4);
  Fill(newStore, "new", 9);
  ASSERT_TRUE(newStore.SaveLists(0));
  const auto after = ListFiles(dir.path());
  QRandomGenerator random(5);
  for (int round = 0; round < 25; ++round) {
    ASSERT_TRUE(oldStore.SaveLists(0));
    WriteIni("ediset", "0");
    const auto before = ListFiles(dir.path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      newStore.SaveLists(0);
      _exit(0);
    }
    usleep(random.bounded(1, 12000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto now = ListFiles(dir.path());
    for (auto it = now.begin(); it != now.end(); ++it) {
      EXPECT_TRUE(it.value() == before[it.key()] || it.value() == after[it.key()])
          << "round " << round << ": " << it.key().toStdString() << " is half written";
    }
    if (ReadIni("ediset") == "2") {
      EXPECT_EQ(now, after) << "the signal came before the files";
    }
  }
}

}  // namespace
