// The Editor's record editor window: building the controls and wiring them to the rules.
#include "editor/frmMain.h"

#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "common/ChangeSignal.h"
#include "platform/lockwait.h"
#include "common/DrawnPicture.h"
#include "common/EnterKey.h"
#include "common/INIFunctions.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "common/WheelFocus.h"
#include "editor/Exchange.h"
#include "editor/ExpRec.h"
#include "editor/MergeNotice.h"
#include "editor/ImpRec.h"
#include "settings/Selection2b.h"
#include "editor/ListDisplay.h"
#include "common/MainShell.h"
#include "settings/OpenSettings.h"
#include "editor/RecordEntry.h"
#include "editor/SelectedRecord.h"
#include "editor/XPButton.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/twipsplace.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "records/ListFile.h"
#include "records/RecordKeys.h"

namespace {

using platform::PixelsToTwips;
using platform::FormPlace;
using platform::PlaceForm;
using platform::TwipsToPixels;

using platform::Place;

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, '0'); }

QStringList Numbers(int from, int to, bool pad) {
  QStringList items;
  for (int n = from; n <= to; ++n) items << (pad ? TwoDigits(n) : QString::number(n));
  return items;
}

// The row pictures: our own small marks, drawn here.
QIcon RowPicture(int picture) {
  if (picture == 0) return {};
  return common::DrawnPicture(12, [picture](QPainter& p) {
    switch (picture) {
      case 1:  // added in this run
        p.setBrush(QColor(40, 160, 60));
        p.drawEllipse(2, 2, 8, 8);
        break;
      case 2:  // imported as base
        p.setBrush(QColor(40, 90, 200));
        p.drawRect(2, 2, 8, 8);
        break;
      default:  // imported as annex
        p.setBrush(QColor(230, 140, 20));
        p.drawPolygon(QPolygon({{6, 1}, {11, 6}, {6, 11}, {1, 6}}));
        break;
    }
  });
}

// The kind number of a kind name, -1 for any other text.
int KindOf(const QString& name) {
  const auto& names = records::KindNames();
  const auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? -1 : int(at - names.begin());
}

QString TodayDay() { return TwoDigits(platform::Now().date().day()); }

// One line per kind whose own file holds more records than a list can: how many, which file.
QString OverFullList(const std::array<int, records::kKindCount>& overFull, const records::RecordStore& store) {
  QStringList lines;
  for (int kind = 0; kind < records::kKindCount; ++kind)
    if (overFull[kind] > 0)
      lines << QString("%1 records in %2 (\"%3\")")
                   .arg(store.KindCount(kind))
                   .arg(records::ListFileName(kind, records::ListVariant::Action), records::KindNames()[kind]);
  return lines.join('\n');
}

// "list3.rdf ("Wednesday")" per line.
QString ListFilesOfKinds(const QStringList& names) {
  QStringList lines;
  for (const QString& name : names) {
    QString line = name;
    for (int kind = 0; kind < records::kKindCount; ++kind)
      for (auto variant : {records::ListVariant::Action, records::ListVariant::Reminder})
        if (records::ListFileName(kind, variant) == name) line += " (\"" + records::KindNames()[kind] + "\")";
    lines << line;
  }
  return lines.join('\n');
}

// "<path> ("Wednesday"): <why>" per line.
QString UnreadListFiles(const records::KindSet& kinds) {
  QStringList lines;
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    if (!kinds[kind]) continue;
    const QString path = records::ListFilePath(platform::ProgramFolder(), kind, records::ListVariant::Action);
    const QString cause = records::ListFileReadRefusal(path);
    lines << path + " (\"" + records::KindNames()[kind] + "\")" + (cause.isEmpty() ? QString() : ": " + cause);
  }
  return lines.join('\n');
}

QString StoppedSaveText(const records::LoadResult& loaded) {
  const QString stoppedWhile = QStringLiteral("The Editor was stopped while it saved the records the last time");
  switch (loaded.stoppedSave) {
    case records::StoppedSave::None:
      return {};
    case records::StoppedSave::Finished:
      return stoppedWhile + ". That save has now been completed: every list is as it was saved.";
    case records::StoppedSave::NotFinished:
      return stoppedWhile + ", and that save cannot be completed now: a list file in the program folder cannot be "
                            "replaced.\nThe lists are shown as that save wrote them; \" Stand by \" saves them once "
                            "the folder can be written.";
    case records::StoppedSave::Undone:
      return stoppedWhile + ", before that save was complete: every list is as it was before it.";
    case records::StoppedSave::JournalUnreadable: {
      const QString unread = stoppedWhile + ", and the record of that save (\"" +
                             QFileInfo(records::SaveJournalPath(".")).fileName() +
                             "\") cannot be read, so that save cannot be completed.\n";
      if (loaded.notReplaced.isEmpty()) return unread + "Every list is as that save left it.";
      return unread + "These list files were not replaced by that save and hold the records they held before it:\n" +
             ListFilesOfKinds(loaded.notReplaced) + "\nThe other lists are as that save left them.";
    }
  }
  return {};
}

void NoticeBox(const QString& text) {
  platform::MsgBox(text, QStringLiteral("Notice"), QMessageBox::Ok, QMessageBox::Information);
}

// Chooses an item of a pick list; false when the list does not hold the text.
bool Choose(QComboBox* box, const QString& text) {
  const int at = box->findText(text);
  if (at < 0) return false;
  box->setCurrentIndex(at);
  return true;
}

}  // namespace

namespace editor {

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  common::SetUpMainWindow(this, "   EDITOR", editor::kWindowWidth, 7215);

  BuildControls();
  BuildMenu();
  common::FitToScreen(this);
  common::EnterPressesButtons(this);
  common::WheelNeedsFocus(this);

  store.hooks.AddPositions = [this](SettingsChanges& changes) { AddPosition(changes); };
  store.hooks.DisableWindow = [this] { setEnabled(false); };
  store.hooks.Progress = [this](int value) {
    prog1->setValue(value);
    prog1->show();
  };
  store.hooks.UnloadWindow = [this] { close(); };
  store.hooks.ShowWeeklyList = [this] {
    ShowWeeklyList();
    List[12]->clearSelection();
  };
  store.hooks.SelectKindFromBox = [this] { cboDate_Click(); };
  store.hooks.TellStoppedSave = [](const records::LoadResult& loaded) { NoticeBox(StoppedSaveText(loaded)); };
  // Told before the save replaces anything, so the user knows why a list holds records not typed here.
  store.hooks.TellKindsSavedMeanwhile = [](const records::MergeReport& merged) {
    platform::MsgBox(editor::SavedMeanwhileText(merged), std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
  };

  FillLists();
  RestorePosition();

  L0->setText(platform::Now().toString("hh:mm"));
  for (QComboBox* box : {cboHour, cboHour2}) box->setCurrentText(L0->text().left(2));
  for (QComboBox* box : {cboMinute, cboMinute2}) box->setCurrentText(L0->text().mid(3, 2));
  DTPicker->setDate(platform::Now().date());
  Text2->setText(TodayDay());

  Timer1 = common::StartClock(this, L0);
  Timer2 = common::MakeTimer(this, 500, [this] { Timer2_Timer(); });
  Timer2->start();
  Tp = common::MakeTimer(this, 15, [this] { Tp_Timer(); });

  common::BindMainKeys(this);
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
  for (int i = 0; i < 3; ++i) {
    Shape1[i] = new QFrame(this);
    Shape1[i]->setObjectName("Shape1_" + QString::number(i));
  }
  Shape1[0]->setStyleSheet("#Shape1_0 { background: #c0c0c0; border: 1px solid #ff8080; border-radius: 12px; }");
  Place(Shape1[0], 120, 720, 11055, 6375);
  Place(Shape1[1], 10200, 720, 975, 855);
  Place(Shape1[2], 10080, 735, 1095, 960);
  for (int i = 1; i < 3; ++i) Shape1[i]->setStyleSheet("background: #c0c0c0;");

  auto combo = [this] {
    auto* box = new QComboBox(this);
    box->setEditable(false);
    return box;
  };
  cboHour = combo();
  cboMinute = combo();
  Place(cboHour, 2160, 120, 735, 405);
  Place(cboMinute, 3000, 120, 735, 405);

  DayCaption = new QLabel(" Day:", this);
  Place(DayCaption, 8400, 180, 800, 300);
  cboDate = combo();
  Place(cboDate, 9240, 120, 1830, 405);  // 60 twips over the design: "LD of month" in Arial 12 bold
  // Its drop-down list in the box's own colours: left to the style it would draw the light grey
  // entries on a light background.
  cboDate->setStyleSheet(
      "QComboBox, QComboBox QAbstractItemView { background: #000080; color: #e0e0e0; "
      "selection-background-color: #e0e0e0; selection-color: #000080; }");
  cboDate->setFont(platform::MakeFont("Arial", 12, true, false));

  Frame = new QWidget(this);
  Place(Frame, 2400, 735, 3000, 310);
  cboHour2 = new QComboBox(Frame);
  cboMinute2 = new QComboBox(Frame);
  Place(cboHour2, 0, 0, 735, 310);
  Place(cboMinute2, 750, 0, 735, 310);

  Text1 = new common::MessageText(this);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(Text1, 3570, 1080, 5295, 1335);
  Text3 = new QPlainTextEdit(this);
  Text3->hide();

  Text2 = new QLineEdit(this);
  Text2->setMaxLength(2);
  Text2->setAlignment(Qt::AlignCenter);
  Place(Text2, 9000, 733, 495, 405);
  CboM = combo();
  Place(CboM, 9570, 733, 1575, 405);
  ComboLD = combo();
  Place(ComboLD, 9000, 733, 735, 405);
  DTPicker = new QDateEdit(this);
  DTPicker->setDisplayFormat("dd/MM/yyyy");
  DTPicker->setCalendarPopup(true);
  Place(DTPicker, 9720, 730, 1450, 375);
  Label5 = new QLabel(this);
  Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label5->setAttribute(Qt::WA_TranslucentBackground);
  Place(Label5, 6300, 840, 2670, 195);
  L0 = new QLabel(this);
  L0->hide();

  auto* visible = new common::ReleaseList(this);
  visible->clicked = visible->keyReleased = [this] { ShowSelectedRecord(12); };
  List[12] = visible;
  List[12]->setRootIsDecorated(false);
  List[12]->setSelectionMode(QAbstractItemView::SingleSelection);
  List[12]->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List[12]->setHeaderLabels({"N ", "Time", "Date", "Message"});
  List[12]->header()->setStretchLastSection(false);
  Place(List[12], 240, editor::kListTop, 10815, 3255);

  const char* btnCaptions[] = {"Add to List", "Delete Selected", "Change Selected", "Delete all list"};
  for (int i = 0; i < 4; ++i) {
    btn[i] = new QPushButton(btnCaptions[i], this);
    Place(btn[i], 240 + i * 1500, 6240, 1440, 330);
    connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  }
  const char* btnnCaptions[] = {" Stand by ", "Cansel"};
  for (int i = 0; i < 6; ++i) {
    btnn[i] = new XPButton(i < 2 ? btnnCaptions[i] : "", i < 2 ? this : Frame);
    btnn[i]->setForeHover(Qt::black);
    if (i < 2)
      Place(btnn[i], 8400 + i * 1350, 6340, 1290, 330);
    else
      Place(btnn[i], 1560 + (i - 2) * 360, 0, 345, 310);
    connect(btnn[i], &XPButton::Click, this, [this, i] { btnn_Click(i); });
  }

  prog1 = settings::MakeSweepBar(this, 3570, 5295);

  Shape1[0]->lower();
}

void frmMain::BuildMenu() {
  std::tie(mnuMenu, mnuActivate) = common::BeginMenu(this);
  QMenu* mnuFiles = mnuMenu->addMenu("Files");
  mnuImRec = mnuFiles->addAction("Import Data as Base");
  mnuImRec2 = mnuFiles->addAction("Import Data as Annex");
  mnuFiles->addSeparator();
  mnuExpRec = mnuFiles->addAction("Export Data");
  connect(mnuImRec, &QAction::triggered, this, [this] { mnuImRec_Click(0); });
  connect(mnuImRec2, &QAction::triggered, this, [this] { mnuImRec_Click(1); });
  connect(mnuExpRec, &QAction::triggered, this, &frmMain::mnuExpRec_Click);
  // The settings dialogs come with their own windows.
  QMenu* mnuSett1 = mnuMenu->addMenu("Settings");
  mnuSett = mnuSett1->addAction("GENERAL");
  mnuSett2 = mnuSett1->addAction("Local");
  connect(mnuSett, &QAction::triggered, this, &frmMain::mnuSett_Click);
  connect(mnuSett2, &QAction::triggered, this, &frmMain::mnuSett2_Click);
  std::tie(mnuAbout, mnuHelp, mnuExit, bMenu) = common::EndMenu(mnuMenu, this);
}

void frmMain::FillLists() {
  const QSignalBlocker blockKind(cboDate);
  const QSignalBlocker blockMonth(CboM);
  cboHour->addItems(Numbers(0, 23, true));
  cboMinute->addItems(Numbers(0, 59, true));
  cboHour2->addItems(Numbers(0, 23, true));
  cboMinute2->addItems(Numbers(0, 59, true));
  ComboLD->addItems(Numbers(0, 10, false));
  ComboLD->setCurrentIndex(0);
  for (const QString& name : records::KindNames()) cboDate->addItem(name);
  CboM->addItems(editor::MonthNames());
  CboM->setCurrentIndex(-1);
  connect(cboDate, &QComboBox::currentIndexChanged, this, &frmMain::cboDate_Click);
  connect(CboM, &QComboBox::currentIndexChanged, this, &frmMain::CboM_Click);
  cboDate->setCurrentIndex(0);
  cboDate_Click();
}

// A missing or malformed position takes the first-run default; pActiv then pulls the window onto
// the screen.
void frmMain::RestorePosition() {
  PlaceForm(this, {qRound(common::SettingNumber("lpo")), qRound(common::SettingNumber("tpo"))});
}

void frmMain::pActiv() {
  const editor::EditorLook look = editor::ReadEditorLook();

  Text1->resize(TwipsToPixels(look.messageWidth), TwipsToPixels(editor::kMessageHeight));
  Text1->setFont(look.messageFont);
  QPalette textPalette = Text1->palette();
  textPalette.setColor(QPalette::Base, look.messageBack);
  textPalette.setColor(QPalette::Text, look.messageText);
  Text1->setPalette(textPalette);

  List[12]->setFont(look.listFont);
  List[12]->setPalette(textPalette);

  QPalette windowPalette = palette();
  windowPalette.setColor(QPalette::Window, look.windowBack);
  setPalette(windowPalette);
  QPalette captionPalette = DayCaption->palette();
  captionPalette.setColor(QPalette::WindowText, look.panelText);
  DayCaption->setPalette(captionPalette);

  QFont mirror = look.messageFont;
  mirror.setPointSizeF(Text3->font().pointSizeF());
  Text3->setFont(mirror);
  Text3->resize(Text1->size());

  layout = editor::LayoutFor(look.tall, platform::ScreenHeightTwips());
  int top = layout.keepTop ? FormPlace(this).y() : layout.windowTop;
  setFixedWidth(TwipsToPixels(editor::kWindowWidth));
  platform::SetFrameHeight(this, layout.windowHeight);
  common::FitToScreen(this);
  List[12]->resize(List[12]->width(), TwipsToPixels(layout.listHeight));
  Shape1[0]->resize(Shape1[0]->width(), TwipsToPixels(layout.shapeHeight));
  Shape1[0]->setStyleSheet(QString("#Shape1_0 { background: #c0c0c0; border: 1px solid #ff8080; border-radius: %1px; }")
                               .arg(layout.roundedShape ? 12 : 0));
  for (QPushButton* b : btn) platform::SetTop(b, layout.btnTop);
  platform::SetTop(btnn[0], layout.btnnTop);
  platform::SetTop(btnn[1], layout.btnnTop);

  const int left = editor::CentredLeft(editor::kWindowWidth, look.messageWidth);
  Text1->move(TwipsToPixels(left), Text1->y());
  Frame->move(TwipsToPixels(left), Frame->y());

  common::PlaceOnScreen(this, {FormPlace(this).x(), top});

  for (int i = 0; i < 4; ++i) btnn[i + 2]->setCaption(look.offsetCaptions[i]);
  VacationFlags = look.vacationFlags;
  SpeechTexts = look.speechTexts;
}

void frmMain::AddPosition(SettingsChanges& changes) const {
  common::AddPlace(changes, this, "lpo", "tpo");
}

void frmMain::Timer2_Timer() {
  Timer2->stop();
  if (ListsLoaded) return;
  WaitForLists([this] {
    if (ListsLoaded) return;
    // Untouched, the window opens on Special day when asked to; a kind the user has already picked
    // or a message already typed stays.
    const bool untouched = cboDate->currentIndex() == 0 && Text1->toPlainText().isEmpty();
    LoadListsOnce();
    if (untouched && common::SettingInt("startspe") == 1) {
      cboDate->setCurrentText("Special day");
      store.CurrentKind = 8;
    }
  });
}

void frmMain::WaitForLists(std::function<void()> then, bool needsLock) {
  afterLists_.push_back({std::move(then), needsLock});
  if (listsWait_ || runningSteps_) return;  // one wait at a time: what is asked meanwhile runs after it, in order
  RunAfterLists(nullptr, std::nullopt);
}

void frmMain::AfterLoad(std::function<void()> then) {
  if (!ListsLoaded && Timer2->isActive()) Timer2_Timer();  // pressed in the window's first moment
  if (ListsLoaded) return then();
  WaitForLists(std::move(then), false);
}

void frmMain::StartListsWait() {
  listsWait_ = new platform::LockWait(
      records::ListsLockPath(platform::ProgramFolder()), records::RecordStore::ListsLockWait(),
      [this](std::unique_ptr<platform::FileLock> held, platform::FileLock::Outcome outcome) {
        listsWait_->deleteLater();
        listsWait_ = nullptr;
        ShowListsWait(false);
        RunAfterLists(std::move(held), outcome);
      },
      this);
  // A wait of a moment shows nothing.
  QTimer::singleShot(300, listsWait_, [this] { ShowListsWait(true); });
}

// Each step that needs the lock gets the one the wait took, or what the step before left of it; a
// step after one that used it and let it go takes it anew, waiting again only if another save came
// in between. A wait that ran out is not waited again: every step of it is told so at once.
void frmMain::RunAfterLists(std::unique_ptr<platform::FileLock> lock, std::optional<platform::FileLock::Outcome> outcome) {
  using Outcome = platform::FileLock::Outcome;
  const bool ranOut = outcome == Outcome::Busy;
  runningSteps_ = true;
  while (!afterLists_.empty()) {
    if (afterLists_.front().needsLock && !lock) {
      lock = std::make_unique<platform::FileLock>();
      outcome = ranOut ? Outcome::Busy
                       : lock->Take(records::ListsLockPath(platform::ProgramFolder()), std::chrono::milliseconds(0));
      if (outcome == Outcome::Busy && !ranOut) {
        runningSteps_ = false;
        return StartListsWait();
      }
    }
    const ListsStep step = std::move(afterLists_.front());
    afterLists_.pop_front();
    if (!step.needsLock) {
      step.run();
      continue;
    }
    store.HandListsLock(std::move(lock), outcome);
    step.run();
    lock = store.TakeBackListsLock();
  }
  runningSteps_ = false;
}

bool frmMain::StartWindowCommand(WindowCommand command, const QString& name) {
  if (waitingCommand_ == WindowCommand::None) return true;
  if (waitingCommand_ == command) return false;
  const QString waiting = waitingCommand_ == WindowCommand::Save     ? QStringLiteral("save the records and close")
                          : waitingCommand_ == WindowCommand::Export ? QStringLiteral("export the records")
                                                                     : QStringLiteral("open the import");
  NoticeBox("\"" + name + "\" was not started: the Editor is still waiting to " + waiting + ", as " +
            ListsBusyText() + ".\nPress \"" + name + "\" again once that is done.");
  return false;
}

void frmMain::RunWindowCommand(WindowCommand command, std::function<void()> then, bool needsLock) {
  if (!ListsLoaded && Timer2->isActive()) Timer2_Timer();  // its load comes first
  waitingCommand_ = command;
  WaitForLists(
      [this, then = std::move(then)] {
        waitingCommand_ = WindowCommand::None;
        then();
      },
      needsLock);
}

QString frmMain::ListsBusyText() {
  return "another Editor is using the record lists of this program folder (it holds their lock file\n" +
         records::ListsLockPath(platform::ProgramFolder()) + ")";
}

void frmMain::ShowListsWait(bool waiting) {
  prog1->setValue(0);
  prog1->setFormat(waiting ? QStringLiteral("Waiting for another Editor's save to end...") : QStringLiteral("%p%"));
  prog1->setTextVisible(waiting);
  prog1->setAlignment(Qt::AlignCenter);
  prog1->setVisible(waiting);
}

// Every command that changes, deletes or saves records runs this first: acting on the empty
// lists of a window whose files are not read yet would lose them.
void frmMain::LoadListsOnce() {
  if (ListsLoaded) return;
  ListsLoaded = true;
  Timer2->stop();
  const records::LoadResult loaded = store.LoadLists(0);
  if (loaded.listsBusy)
    NoticeBox("Another Editor was saving the records when this one opened them, and its save did not end in time: "
              "the lists shown here may not hold what it saved.\nThat Editor holds the lists' lock file\n" +
              records::ListsLockPath(platform::ProgramFolder()) + "\nand may be stopped.");
  // The lists are loaded showing Everyday; the kind box may name another kind by now.
  const int kind = KindOf(cboDate->currentText());
  if (kind > 0) {
    ShowKindList(kind);
    List[12]->clearSelection();
  }
  if (loaded.AnyUnreadable()) {
    const QString files = UnreadListFiles(loaded.unreadable);
    NoticeBox(files.contains('\n')
                  ? "Record list files could not be read:\n" + files +
                        "\nTheir records are not shown, and saving leaves those files as they are."
                  : "A record list file could not be read: " + files +
                        ".\nIts records are not shown, and saving leaves that file as it is.");
  }
  if (const QString unread = editor::UnreadRecordsList(loaded.rejected, records::ListVariant::Action);
      !unread.isEmpty())
    NoticeBox("Some records could not be read and are not shown:\n" + unread +
              "\nWhen you save, each such file is first copied beside itself with \".unread\" added to its name.");
  if (const QString full = OverFullList(loaded.overFull, store); !full.isEmpty())
    NoticeBox("A list can hold " + QString::number(records::kMaxRowsPerKind) + " records, and these files hold more:\n" +
              full +
              "\nEvery record is shown and is saved again. Records of such a list can be changed or deleted, but "
              "no record can be added to it while it holds " + QString::number(records::kMaxRowsPerKind) +
              " or more.");
}

void frmMain::mnuSett_Click() { settings::OpenSettings(Selection2, this, this); }

void frmMain::mnuSett2_Click() { settings::OpenHosted(Selection2b, this, this); }

void frmMain::StartProgressSweep() {
  prog1->show();
  Tp->start();
}

void frmMain::Tp_Timer() { settings::SweepProgress(this, prog1, Tp); }

void frmMain::closeEvent(QCloseEvent* event) {
  // After a save, which wrote the position, nothing is left to write.
  std::function<void()> writes;
  if (store.ListsSaved == "n")
    writes = [this] {
      const common::SavingSettings saving(common::kPositionsNotSaved);
      SettingsChanges changes;
      AddPosition(changes);
      common::AddViewClosed(changes);  // never over a save or an answer that Tavrino has still to read
      changes.Write();
    };
  if (!settingsWriter_->CloseMayEnd(event, std::move(writes))) return;
  // A step still waiting for the lists, a save among them, does not outlive the window.
  delete std::exchange(listsWait_, nullptr);
  afterLists_.clear();
  waitingCommand_ = WindowCommand::None;
  event->accept();
  common::CloseOthersAndQuit(this);
}

// --- the kind selection and its entry controls

void frmMain::cboDate_Click() {
  Text1->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{DTPicker, Shape1[1], Shape1[2], CboM, Label5, Text2, ComboLD})
    w->hide();
  const int kind = KindOf(cboDate->currentText());
  if (kind < 0) return;
  const editor::ColumnWidths widths = editor::ColumnWidthsOf(kind);
  List[12]->setColumnWidth(0, TwipsToPixels(qRound(widths.number)));
  List[12]->setColumnWidth(1, TwipsToPixels(qRound(widths.time)));
  List[12]->setColumnWidth(2, TwipsToPixels(qRound(widths.date)));
  List[12]->setColumnWidth(3, TwipsToPixels(qRound(widths.message)));
  Label5->setText(editor::DayLabelCaption(kind));
  store.CurrentKind = kind;
  if (kind == 8 || kind == 9) {
    Shape1[1]->show();
    Shape1[2]->show();
  }
  switch (kind) {
    case 8:
      DTPicker->show();
      DTPicker->raise();
      break;
    case 9:
      Text2->setText(TodayDay());
      CboM->setCurrentIndex(platform::Now().date().month() - 1);  // a change of month checks the day
      CboM->show();
      CboM->raise();
      Label5->show();
      Text2->show();
      break;
    case 10:
      Text2->setText(TodayDay());
      Label5->show();
      Text2->show();
      break;
    case 11:
      Label5->show();
      ComboLD->show();
      break;
  }
  ShowKindList(kind);
  List[12]->clearSelection();
}

void frmMain::CboM_Click() { ValidateDay(); }

// --- the list display

void frmMain::ShowWeeklyList() { ShowKindList(store.CurrentKind); }

void frmMain::ShowKindList(int kind) {
  store.CurrentKind = kind;  // the pictures are set on the kind shown
  QTreeWidget* list = List[12];
  list->clear();
  const QList<records::Row>& rows = store.List[kind];
  for (int i = 1; i <= rows.size(); ++i) {
    const records::Row& row = rows[i - 1];
    const editor::ShownCells cells = editor::CellsOf(kind, row.key, row.field);
    auto* item = new QTreeWidgetItem(list, {QString::number(i), cells.time, cells.date, cells.message});
    if (row.selected) {
      list->clearSelection();
      item->setSelected(true);
      list->setCurrentItem(item);
      list->scrollToItem(item);
    }
    SetShownIcon(i);
  }
}

void frmMain::SetShownIcon(int i) {
  records::Row& row = store.List[store.CurrentKind][i - 1];
  const editor::ShownPicture shown = editor::PictureOf(row.mark);
  QTreeWidgetItem* item = List[12]->topLevelItem(i - 1);
  item->setIcon(0, RowPicture(shown.picture));
  item->setData(0, Qt::UserRole, shown.picture);
  row.mark = shown.markAfter;
}

// --- adding a record


QString frmMain::MessageText() const {
  QString text = Text1->toPlainText();
  text.replace("\r\n", "\n");
  return text.replace('\n', "\r\n");
}

void frmMain::SetMessageText(const QString& text) { Text1->setPlainText(QString(text).replace("\r\n", "\n")); }

void frmMain::SelectDayBox() {
  Text2->selectAll();
  Text2->setFocus();
}

bool frmMain::ValidateDay() {
  const editor::DayCheck check = editor::ValidateDay(Text2->text(), cboDate->currentText(), CboM->currentText());
  Text2->setText(check.day);
  if (check.accepted()) return true;
  platform::MsgBox(check.refusal);
  DayCheckFailed = -1;
  SelectDayBox();
  return false;
}

bool frmMain::AddRecord(int room) {
  const auto entered = EnteredRecord();
  return entered && InsertRecord(entered->first, entered->second, room);
}

std::optional<std::pair<int, records::Row>> frmMain::EnteredRecord() {
  DayCheckFailed = 0;
  const QString kindName = cboDate->currentText();
  if (kindName == "Each year" || kindName == "Each month") {
    if (!ValidateDay()) return std::nullopt;
    if (auto month = editor::ReadMonthNumber(CboM->currentText())) MonthNumber = *month;
  }
  const QString message = editor::CleanMessage(MessageText());
  SetMessageText(message);
  if (message.isEmpty()) {
    platform::MsgBox("The message is empty!");
    Text1->setFocus();
    return std::nullopt;
  }
  const int kind = KindOf(kindName);
  if (kind < 0) return std::nullopt;

  editor::Entry entry{kind,
                      cboHour->currentText(),
                      cboMinute->currentText(),
                      cboHour2->currentText(),
                      cboMinute2->currentText(),
                      DTPicker->date(),
                      MonthNumber,
                      Text2->text(),
                      ComboLD->currentText().toInt()};
  records::Row row;
  row.key = editor::NewRecordKey(entry);
  row.field = records::MakeActionField(message);
  return std::pair{kind, row};
}

bool frmMain::InsertRecord(int kind, const records::Row& row, int room) {
  int at = 0;
  switch (store.InsertRow(kind, row, &at, room)) {
    case records::StoreStatus::Ok:
      break;
    case records::StoreStatus::KindFull:
      NoticeBox(editor::KindFullNotice(records::KindNames()[kind], store.KindCount(kind)));
      return false;
    default:
      NoticeBox("The record could not be added: its day or time is not valid.");
      return false;
  }
  store.Renumber(kind);
  for (records::Row& r : store.List[kind]) r.selected = false;
  store.List[kind][at - 1].selected = true;
  store.CurrentKind = kind;
  ShowKindList(kind);
  return true;
}

// --- changing, deleting and clearing records

int frmMain::SelectedRow(int kind) const {
  const QList<records::Row>& rows = store.List[kind];
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (rows[i].selected) return int(i) + 1;
  return 0;
}

// A record counts as selected only while the visible list shows its row selected too, so a
// command never acts on a row the user cannot see chosen.
bool frmMain::ShownSelected() const {
  const QList<QTreeWidgetItem*> shown = List[12]->selectedItems();
  const int row = SelectedRow(store.CurrentKind);
  return row > 0 && shown.size() == 1 && List[12]->indexOfTopLevelItem(shown.front()) + 1 == row;
}

// Before the lists are loaded the shown list is empty, so nothing is selected: a delete or change is
// refused at once, and an add and a clearing are done once the load is over.
void frmMain::btn_Click(int index) {
  if (index == editor::DeleteAllList) return AfterLoad([this] { DeleteAllClicked(); });
  if (index < editor::AddToList || index > editor::DeleteAllList) return;
  DeleteRefused = 0;
  const int kind = store.CurrentKind;
  const bool selected = index == editor::ChangeSelected ? ShownSelected() : SelectedRow(kind) > 0;
  const bool late = editor::ActionAfterMessage(cboHour->currentText(), cboMinute->currentText(),
                                               cboHour2->currentText(), cboMinute2->currentText());
  if (auto refusal = editor::CommandRefusal(index, store.KindCount(kind), selected, late)) {
    NoticeBox(*refusal);
    return;
  }
  switch (index) {
    case editor::AddToList:
      if (ListsLoaded) {
        AddRecord();
        return;
      }
      // The record as the boxes hold it now: what is typed while the lists load is the user's next one.
      if (auto entered = EnteredRecord())
        AfterLoad([this, kind = entered->first, row = entered->second] {
          InsertRecord(kind, row);
          if (const int shown = KindOf(cboDate->currentText()); shown >= 0 && shown != kind) ShowKindList(shown);
        });
      return;
    case editor::DeleteSelected:
      return DeleteClicked();
    case editor::ChangeSelected:
      return ChangeClicked();
  }
}

void frmMain::DeleteClicked() {
  QTreeWidget* list = List[12];
  QTreeWidgetItem* current = list->currentItem();
  const int p = current ? list->indexOfTopLevelItem(current) + 1 : 0;
  if (!current || !current->isSelected())
    for (records::Row& row : store.List[store.CurrentKind]) row.selected = false;
  DeleteSelectedRecord();
  Text1->clear();
  const int stay = editor::RowAfterDelete(p, list->topLevelItemCount());
  if (stay == 0) return;
  // The list stays where the deleted record was, with no row selected.
  list->clearSelection();
  QTreeWidgetItem* item = list->topLevelItem(stay - 1);
  list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  list->scrollToItem(item);
}

void frmMain::ChangeClicked() {
  const int kind = KindOf(cboDate->currentText());
  DayCheckFailed = 0;
  if (editor::HasDayBox(kind) && !ValidateDay()) return;
  const QString message = editor::CleanMessage(MessageText());
  SetMessageText(message);
  if (message.isEmpty()) {
    platform::MsgBox("The message is empty!");
    Text1->setFocus();
    return;
  }
  const int p = kind < 0 ? 0 : SelectedRow(kind);
  const records::Row old = p > 0 ? store.List[kind][p - 1] : records::Row{};
  // A change puts one record in the place of another, so it may keep a list as full as it was,
  // even one that holds more than a list can take new.
  const int room = std::max(records::kMaxRowsPerKind, store.KindCount(kind));
  DeleteSelectedRecord();
  if (DeleteRefused != 0 || AddRecord(room)) return;
  // The add was refused after the delete: the old record goes back, still selected.
  store.InsertRow(kind, old, nullptr, room);
  store.Renumber(kind);
  ShowKindList(kind);
}

void frmMain::DeleteAllClicked() {
  if (List[12]->topLevelItemCount() == 0) {
    platform::MsgBox("The list is empty!", QString(), QMessageBox::Ok, QMessageBox::Information);
    return;
  }
  const QMessageBox::StandardButton answer =
      platform::MsgBox(editor::DeleteAllQuestion(cboDate->currentText()), QString(),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
  if (answer == QMessageBox::Yes) ClearKindList();
}

void frmMain::DeleteSelectedRecord() {
  const int kind = KindOf(cboDate->currentText());
  if (kind < 0) return;
  const int p = SelectedRow(kind);
  if (p == 0) {
    NoticeBox("Please select a record. ");
    DeleteRefused = -1;
    return;
  }
  if (store.RemoveRow(kind, p) != records::StoreStatus::Ok) {
    NoticeBox("Nothing is selected!");
    DeleteRefused = -1;
    return;
  }
  store.Renumber(kind);
  store.CurrentKind = kind;
  ShowKindList(kind);
}

void frmMain::ClearKindList() {
  const int kind = KindOf(cboDate->currentText());
  if (kind >= 0) store.ClearKind(kind);
  List[12]->clear();
}

// --- showing the selected record

void frmMain::ShowSelectedRecord(int index) {
  if (index != 12) return;  // the hidden lists are never clicked
  QTreeWidget* list = List[12];
  for (int a = 0; a < list->topLevelItemCount(); ++a) list->topLevelItem(a)->setText(0, QString::number(a + 1));
  if (list->topLevelItemCount() == 0) return;
  QTreeWidgetItem* current = list->currentItem();
  if (!current) return;
  const int n = list->indexOfTopLevelItem(current) + 1;
  const int kind = KindOf(cboDate->currentText());
  if (kind < 0) return;
  store.CurrentKind = kind;
  FillFromRecord(kind, n);
  // Even when the record could not fill every box, the row the user sees chosen is the one the
  // change and delete buttons act on.
  QList<records::Row>& rows = store.List[kind];
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(int(i));
    rows[i].selected = item && item->isSelected();
  }
}

// Fills the boxes in the order the record is read; stops at the first value its box cannot take,
// leaving the boxes filled so far as they are.
bool frmMain::FillFromRecord(int kind, int n) {
  if (n < 1 || n > store.KindCount(kind)) return false;
  const records::Row& row = store.List[kind][n - 1];
  const editor::EntryTexts texts = editor::EntryTextsOf(kind, row.key, row.field);
  if (!Choose(cboHour, texts.hour) || !Choose(cboMinute, texts.minute)) return false;
  if (kind == 8) {
    if (!texts.date) return false;
    DTPicker->setDate(*texts.date);
  }
  if (kind == 9) {
    // The day first: the month change that follows checks the record's own day.
    Text2->setText(texts.day);
    if (!texts.monthName.isEmpty()) Choose(CboM, texts.monthName);
  }
  SetMessageText(texts.message);
  if (!Choose(cboHour2, texts.hour2) || !Choose(cboMinute2, texts.minute2)) return false;
  if (kind == 10) Text2->setText(texts.day);
  if (kind == 11 && !Choose(ComboLD, texts.daysBefore)) return false;
  return true;
}

// --- the command buttons

void frmMain::ApplyQuickOffset(int minutes) {
  const auto [hour, minute] = editor::ApplyQuickOffset(cboHour2->currentText(), cboMinute2->currentText(), minutes);
  cboHour->setCurrentText(hour);
  cboMinute->setCurrentText(minute);
}

void frmMain::btnn_Click(int index) {
  switch (index) {
    case 0:
      if (!StartWindowCommand(WindowCommand::Save, btnn[0]->Caption())) return;
      // The save ends with a settings write (the position and the change signal): its lock is waited
      // for first, then the lists', each without holding the window up; the first wait already counts
      // as the save's, so a second press meanwhile starts nothing.
      waitingCommand_ = WindowCommand::Save;
      settingsWriter_->Hold([this](const common::SettingsWriter::Lock& settings) {
        RunWindowCommand(WindowCommand::Save, [this, settings] {
          LoadListsOnce();
          SaveAndClose();
        });
      });
      return;
    case 1:
      store.DeleteExchangeFiles();
      close();
      return;
    case 2:
    case 3:
    case 4:
    case 5:
      if (auto minutes = editor::QuickOffsetMinutes(btnn[index]->Caption())) ApplyQuickOffset(*minutes);
      return;
  }
}

// A save that fails leaves the window open with every record, so nothing typed is lost.
void frmMain::SaveAndClose() {
  const int blocked = store.KindBlockingSave();
  if (store.SaveLists(0)) return;
  prog1->hide();
  prog1->setValue(0);
  setEnabled(true);
  if (store.LastSaveFailure() == records::SaveFailure::Busy) {
    platform::MsgBox("The records could not be saved now: " + ListsBusyText() +
                     ".\nNothing was saved; your records are still here. Press \" Stand by \" again in a moment.");
    return;
  }
  if (blocked >= 0) {
    platform::MsgBox("The records could not be saved: the file of the list \"" + records::KindNames()[blocked] +
                     "\" could not be read when the Editor started, and saving would replace it.\n"
                     "Your records are still here; remove the records added to that list, or close the Editor "
                     "and make the file readable.");
    return;
  }
  const QString lockRefused = LockRefusedText();
  const QStringList refusals =
      lockRefused.isEmpty() ? records::SaveFileProblems(platform::ProgramFolder()) : QStringList();
  platform::MsgBox("The records could not be saved: a list file in the program folder could not be written" +
                   lockRefused + ".\n" + (refusals.isEmpty() ? QString() : refusals.join("\n") + "\n") +
                   "Your records are still here; free the folder and press \" Stand by \" again.");
}

// Where the lists' lock file could not be used: which file, and why.
QString frmMain::LockRefusedText() const {
  if (store.LastSaveFailure() != records::SaveFailure::LockRefused) return {};
  return " (its lock file\n" + records::ListsLockPath(platform::ProgramFolder()) + "\ncould not be used: " +
         store.LockRefusal() + ")";
}

// --- the export and import dialogs

ExpRec& frmMain::ExportDialog() {
  if (!expRec_) expRec_ = std::make_unique<ExpRec>(this, store);
  return *expRec_;
}

ImpRec& frmMain::ImportDialog() {
  if (!impRec_)
    impRec_ = std::make_unique<ImpRec>(
        this, store, [this] { return expRec_ ? expRec_->LastExport : QString(); },
        [this](std::function<void()> copy) { WaitForLists(std::move(copy)); });
  return *impRec_;
}

void frmMain::CentreOver(QWidget* dialog) {
  const QPoint at = FormPlace(this);
  const int left = at.x() + (PixelsToTwips(width()) - PixelsToTwips(dialog->width())) / 2;
  const int top = at.y() + (PixelsToTwips(height()) - PixelsToTwips(dialog->height())) / 2;
  PlaceForm(dialog, {left, top});
}

// The dialog exports the snapshots taken here, under the lists' lock, of what this Editor shows;
// where they could not be taken it does not open.
void frmMain::mnuExpRec_Click() {
  if (StartWindowCommand(WindowCommand::Export, QStringLiteral("Export Data")))
    RunWindowCommand(WindowCommand::Export, [this] {
      LoadListsOnce();
      ExportSnapshots();
    });
}

void frmMain::ExportSnapshots() {
  const int blocked = store.KindBlockingSave();
  if (!store.SaveLists(1)) {
    if (store.LastSaveFailure() == records::SaveFailure::Busy)
      platform::MsgBox("The records cannot be exported now: " + ListsBusyText() +
                       ".\nNothing was exported; try again in a moment.");
    else
      platform::MsgBox(blocked >= 0
                           ? "The records cannot be exported: the file of the list \"" + records::KindNames()[blocked] +
                                 "\" could not be read when the Editor started."
                           : "The records cannot be exported: the export files could not be written in the program "
                             "folder" + LockRefusedText() + ".");
    return;
  }
  ExpRec& dialog = ExportDialog();
  CentreOver(&dialog);
  dialog.show();
  setEnabled(false);
}

void frmMain::mnuImRec_Click(int asAnnex) {
  const QAction* item = asAnnex ? mnuImRec2 : mnuImRec;
  if (!StartWindowCommand(WindowCommand::Import, item->text())) return;
  // The dialog needs the lists loaded, not their lock: the import's copy waits for that.
  RunWindowCommand(
      WindowCommand::Import,
      [this, asAnnex] {
        LoadListsOnce();
        store.ImportAsAnnex = asAnnex;
        ImpRec& dialog = ImportDialog();
        CentreOver(&dialog);
        dialog.show();
        setEnabled(false);
        dialog.setWindowTitle(asAnnex ? "Import Records as Annex" : "Import Records as Base");
      },
      false);
}

}  // namespace editor
