// The slide show window: its controls, load, activation (settings, layouts, position), the column
// switch, closing, and the show's timers wired to the slide show's rules.
#include "slideshow/frmMain.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <map>

#include "common/DrawnPicture.h"
#include "common/EscKey.h"
#include "common/INIFunctions.h"
#include "common/ListRows.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "dayview/CopyMenu.h"
#include "dayview/DayListRows.h"
#include "dayview/FormPlacing.h"
#include "dayview/TodayTimeline.h"
#include "platform/activate.h"
#include "platform/msgbox.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/MessagePane.h"

namespace {
using platform::PixelsToTwips;
using platform::FormPlace;
using platform::PlaceForm;
using platform::TwipsToPixels;
using dayview::Font;
using dayview::Place;
using dayview::SetHeight;
using dayview::SetTop;
using scheduler::RowIcon;

// All sizes and positions are in twips and are converted with TwipsToPixels when applied.
constexpr int kWidth = 11295;
constexpr int kLoadHeight = 9315;
constexpr int kCompactHeight = 7600;
// Given to PlaceForm at construction. Position moves the window to lpo/tpo later, except when
// vsshappear is "0".
constexpr int kOffScreenLeft = -11955;
constexpr int kListTop = 3000;
constexpr int kListHeight = 3255;
constexpr int kTimeColumnTwips = 800;
const QString kCaption = "   SLIDE SHOW";
const QColor kLightGrey(192, 192, 192);

// The window's buttons keep their own look.
constexpr auto& Colour = dayview::SetSurfaceColors;

// Icon 1 the clicked row, 6 the rows of the current slide's time, 7 the others.
QIcon Picture(RowIcon icon) { return common::RowPicture(static_cast<int>(icon)); }

// The row's picture, and which one it is for whoever reads the list.
void MarkRow(QTreeWidgetItem* item, RowIcon icon) { dayview::MarkRow(item, static_cast<int>(icon), Picture(icon)); }

std::pair<int, QIcon> Mark(RowIcon icon) { return {static_cast<int>(icon), Picture(icon)}; }
}  // namespace

namespace slideshow {

// Controls are built before the CopyMenu, which takes Text[0] and Text[1]. The engine timers wrap
// Timer4 and Timer1 before the SlideShow is built, because its constructor sets their intervals.
frmMain::frmMain(slideshow::SlidePorts ports) : QWidget(nullptr) {
  setWindowTitle(kCaption);
  platform::SetFrame(this, {});
  setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kLoadHeight));
  PlaceForm(this, {kOffScreenLeft, 660});
  Colour(this, QColor(0, 64, 0), Qt::white);
  BuildControls();
  common::FitToScreen(this);
  BuildTimers();
  Copy = new CopyMenu(Text[0], Text[1], this);
  slideTimer_ = std::make_unique<scheduler::QtEngineTimer>(Timer4);
  speechTimer_ = std::make_unique<scheduler::QtEngineTimer>(Timer1);
  ports.slideTimer = slideTimer_.get();
  ports.speechTimer = speechTimer_.get();
  // measurer_ gets the message font in ApplyLook, and ShowSlide sizes every slide with it.
  if (!ports.measurer) ports.measurer = &measurer_;
  ports.endProgram = [this] { Unload(); };
  // Told once the slide's step is over: a box holds the thread, and the show's timers go on meanwhile.
  ports.speechFailed = [this](const QString& why) {
    // The zero-delay single shot shows the box after the current step and its ShowState have
    // finished.
    QTimer::singleShot(0, this, [why] {
      platform::MsgBox(scheduler::SpeechFailedText(why, "The slide show goes on without speech."), std::nullopt,
                       QMessageBox::Ok, QMessageBox::Warning);
    });
  };
  show_ = std::make_unique<slideshow::SlideShow>(std::move(ports));
  // Each activation rereads settings and lays the window out again through Form_Activate.
  platform::OnActivate(this, [this] { Form_Activate(); });
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
  Shape1 = new QFrame(this);
  Place(Shape1, 120, 720, 11055, 6375);
  // All 15 labels start hidden; only the ones the window uses are shown later.
  for (int i = 0; i < 15; ++i) {
    Label[i] = new QLabel(this);
    Label[i]->hide();
  }
  for (int i = 0; i < 4; ++i) Text[i] = new common::MessageText(this);
  for (int i = 0; i < 4; ++i) btn[i] = new QPushButton(this);
  btn[0]->hide();  // the window has no button 0

  Label[4]->setText(slideshow::kNoRecords);
  Label[4]->setAlignment(Qt::AlignCenter);
  Label[4]->setFont(Font(12, true));
  Place(Label[4], 720, 745, 9855, 375);

  Label[13]->setAlignment(Qt::AlignCenter);
  Label[13]->setFont(Font(9.75, true));
  Place(Label[13], 600, 1080, 735, 225);
  Place(Text[0], 480, 1320, 3015, 1575);
  Text[0]->setFrameShape(QFrame::NoFrame);
  Text[0]->setReadOnly(true);
  Text[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text[0]->hide();
  for (int i : {2, 3}) Text[i]->hide();
  // A sample "X" that takes the message font in ApplyLook.
  Label[10]->setText("X");

  BuildPane();
  BuildLists();

  for (int i : {11, 12}) {
    Label[i]->setAlignment(Qt::AlignCenter);
    Label[i]->setFont(Font(12, true));
    Label[i]->setStyleSheet("color: rgb(0,0,255);");
    // Labels 11 and 12 share one place. Label 11 holds the timeline's count line and Label 12 the
    // pane's; BackToTimeLine and ShowTodayDetails switch between them.
    Place(Label[i], 240, 6240, 4425, 300);
  }
  Label[11]->show();

  btn[1]->setText("Okey");
  btn[1]->setToolTip(" Close   (esc) ");
  Place(btn[1], 9720, 6240, 855, 255);
  btn[3]->setText("Slide Show Again");
  Place(btn[3], 4800, 0, 1455, 255);
  btn[3]->hide();

  Check = new QCheckBox("Show column: 'from list'", this);
  Colour(Check, kLightGrey, Qt::black);
  Place(Check, 840, 6820, 2175, 255);

  // Buttons 1 to 3 and lists 1 and 2 pass their index, so one handler serves each group.
  for (int i : {1, 2, 3}) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  for (int i : {1, 2}) connect(List[i], &QTreeWidget::itemClicked, this, [this, i] { List_Click(i); });
  connect(Check, &QCheckBox::toggled, this, &frmMain::Check_Click);
  // The form sees the keys of the lists and the mouse-up of the check box.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  common::BindEscClose(this);
}

void frmMain::BuildPane() {
  Frame1 = new QFrame(this);
  Place(Frame1, 120, 720, 11055, 2295);
  Colour(Frame1, kLightGrey, Qt::black);
  Frame1->setFrameShape(QFrame::NoFrame);
  Frame1->hide();
  dayview::PlaceBackButton(btn[2], Frame1);
  dayview::DrawPaneEdges(Frame1);
  btn[2]->show();  // a new parent hides it; the pane's own visibility rules
  Label[6]->setParent(Frame1);
  Label[6]->setText(slideshow::kNoRecords);
  Label[6]->setAlignment(Qt::AlignCenter);
  Label[6]->setFont(Font(12, true));
  Place(Label[6], 0, 0, 8400, 375);
  Label[6]->show();
  Label[7]->setParent(Frame1);
  Label[14]->setParent(Frame1);
  Label[14]->setAlignment(Qt::AlignCenter);
  Label[14]->setFont(Font(9.75, true));
  Place(Label[14], 240, 360, 735, 225);
  Text[1]->setParent(Frame1);
  Text[1]->setFrameShape(QFrame::NoFrame);
  Text[1]->setReadOnly(true);
  Text[1]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(Text[1], 240, 600, 3015, 1575);
  Text[1]->hide();
}

void frmMain::BuildLists() {
  for (int i = 0; i < 3; ++i) {
    List[i] = new common::RowList(this);
    common::ShowShortRows(List[i]);
    List[i]->setRootIsDecorated(false);
    // Fixed row height also means a message keeps one line per row.
    List[i]->setUniformRowHeights(true);  // one line per row: a long day is laid out without measuring each row
    List[i]->header()->setMinimumSectionSize(1);  // "From the list" hides behind a width of 1
    List[i]->header()->setStretchLastSection(false);
    List[i]->setHeaderLabels({"N ", "Time", "From the list", i == 0 ? "the PC will" : "message"});
    // List[0] sits far above the window and stays hidden. It mirrors today's records, and the pane
    // selects rows in it.
    Place(List[i], 240, i == 0 ? -7000 : kListTop, 10815, kListHeight);
    dayview::SizeNumberColumn(List[i]);
    List[i]->setColumnWidth(1, TwipsToPixels(kTimeColumnTwips));
  }
  List[0]->hide();
  List[2]->hide();
  // The timeline allows one selected row; the pane's day list allows several, for rows sharing a
  // time.
  List[1]->setSelectionMode(QAbstractItemView::SingleSelection);
  List[2]->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void frmMain::BuildTimers() {
  Timer1.setInterval(scheduler::kSpeechDelayMs);
  // Timer2 is a one-shot load delay: Timer2_Tick stops it before loading today's records.
  Timer2.setInterval(500);
  Timer4.setInterval(slideshow::kFirstSlideInterval);
  connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Tick);
  connect(&Timer2, &QTimer::timeout, this, &frmMain::Timer2_Tick);
  connect(&Timer4, &QTimer::timeout, this, &frmMain::Timer4_Tick);
}

// ---- load and activation ----

void frmMain::Form_Load() {
  // The weekend days are read as numbers at every activation; a malformed one takes its default
  // there, so unlike a failed read it never ends the program.
  Timer2.start();
}

void frmMain::Form_Activate() {
  // Settings are read before Position runs, because Position tests vsshappear from them.
  show_->ResetSlideCount();
  show_->SetSettings(slideshow::ReadSlideSettings());
  ApplyLook();
  ApplyLayout();
  const bool fromList = ReadIni("vfrom3") == "1";
  // setChecked fires toggled, which already sets the widths; the explicit call also covers a state
  // that did not change.
  Check->setChecked(fromList);
  SetColumnWidths(fromList);
  Position();
}

void frmMain::ApplyLook() {
  using namespace common;
  const QFont box = SettingFont("m2font", "m2fsize", "m2bold", "m2ital");
  for (int i : {0, 1}) {
    // m2width is in twips and is rounded before conversion. Only the width changes; the height set
    // in BuildControls stays.
    Text[i]->resize(TwipsToPixels(qRound(SettingNumber("m2width"))), Text[i]->height());
    Text[i]->setFont(box);
  }
  const QColor back0 = SettingColor("lbgc"), fore0 = SettingColor("lformc");
  const QColor back1 = SettingColor("lbgc2"), fore1 = SettingColor("lformc2");
  // The slide's box, its time label and the timeline use lbgc/lformc. The pane's versions use
  // lbgc2/lformc2.
  for (QWidget* w : std::initializer_list<QWidget*>{Text[0], Label[13], List[1]}) Colour(w, back0, fore0);
  for (QWidget* w : std::initializer_list<QWidget*>{Text[1], Label[14], List[2]}) Colour(w, back1, fore1);
  const QFont message = SettingFont("mfont", "mfsize", "mbold", "mital");
  Label[10]->setFont(message);
  measurer_.SetFont(message);
  List[1]->setFont(SettingFont("lfont", "lfsize", "lbold", "lital"));
  List[2]->setFont(List[1]->font());
  // The time column is fitted after the list font changes, starting from the 800-twip width.
  for (int i : {1, 2}) common::FitTimeColumn(List[i], 1, TwipsToPixels(kTimeColumnTwips));
  Colour(this, SettingColor("fcre"), Qt::white);
}

void frmMain::ApplyLayout() {
  const bool tall = ReadIni("fsrebig") == "1";
  // For example, a 15360-twip screen gives a height of 14760, a list height of 10455 (14760 −
  // 4305) and buttons at 13455. The compact form uses 7600, 3255 and 6240.
  const int height = tall ? platform::ScreenHeightTwips() - 600 : kCompactHeight;
  const int listHeight = tall ? height - (kListTop + 855 + 450) : kListHeight;
  const int buttonTop = tall ? kListTop + listHeight : 6240;
  // A tall form keeps its left edge and moves to the top of the screen.
  if (tall) PlaceForm(this, {FormPlace(this).x(), 0});
  setFixedWidth(TwipsToPixels(kWidth));
  platform::SetFrameHeight(this, height);
  common::FitToScreen(this);
  SetHeight(List[1], listHeight);
  SetHeight(List[2], listHeight);
  SetHeight(Shape1, tall ? height - 1280 : 6375);
  Shape1->setStyleSheet(QString("QFrame{border:1px solid rgb(255,128,128);background:rgb(192,192,192);"
                                "border-radius:%1px;}")
                            .arg(tall ? 0 : 8));
  for (QWidget* w : std::initializer_list<QWidget*>{btn[1], Label[11], Label[12]}) SetTop(w, buttonTop);
  SetTop(Check, buttonTop + (tall ? 430 : 580));
  // This centres the message box: a 6000-twip box gets a left of (11295 − 6000) / 2 = 2647.
  // Text[1] sits 120 less, because Frame1 starts at 120.
  const int left = (kWidth - PixelsToTwips(Text[0]->width())) / 2;
  Text[0]->move(TwipsToPixels(left), Text[0]->y());
  Text[1]->move(TwipsToPixels(left - 120), Text[1]->y());
}

void frmMain::SetColumnWidths(bool fromList) {
  for (int i : {1, 2}) {
    // A width of 1 hides "From the list". Both layouts total 9450 twips across columns 2 and 3.
    List[i]->setColumnWidth(2, fromList ? TwipsToPixels(2000) : 1);
    List[i]->setColumnWidth(3, TwipsToPixels(fromList ? 7450 : 9450));
  }
}

void frmMain::Position() {
  // With vsshappear "0", the window stays where construction and layout left it.
  if (show_->Settings().vsshappear == "0") return;
  common::PlaceOnScreen(this, {qRound(common::SettingNumber("lpo")), qRound(common::SettingNumber("tpo"))});
}

void frmMain::Check_Click() { SetColumnWidths(Check->isChecked()); }

void frmMain::Check_MouseUp() {
  // A click only changes the widths. The setting is saved on mouse-up through settingsWriter_,
  // which closeEvent also consults.
  settingsWriter_->Run([on = Check->isChecked()] { WriteIni("vfrom3", on ? "1" : "0"); });
}

// ---- the show ----

void frmMain::Run(const std::function<void(slideshow::SlideShow&)>& step) {
  // Each step is followed by ShowState, so the window mirrors the show after every timer tick or
  // button.
  step(*show_);
  ShowState();
}

void frmMain::poNext() {
  Run([](auto& s) { s.poNext(); });
}

void frmMain::pCopy() { Copy->pCopy(); }

void frmMain::Timer1_Tick() {
  Run([](auto& s) { s.SpeechTick(); });
}

void frmMain::Timer2_Tick() {
  Timer2.stop();
  Run([](auto& s) { s.LoadTodayRecords(); });
  setWindowTitle(kCaption);
  // The status label appears only after the records have been loaded.
  Label[4]->show();
}

void frmMain::Timer4_Tick() {
  Run([](auto& s) { s.SlideTick(); });
}

void frmMain::ShowState() {
  // After Unload, a late step updates nothing on screen.
  if (ended_) return;
  const slideshow::SlideShow& s = *show_;
  setWindowTitle(kCaption);
  Label[1]->setText(s.CurrentSlideTime());
  Label[2]->setText(s.WeekdayLabel());
  Label[3]->setText(s.DateKeyLabel());
  const scheduler::EngineDisplay& d = s.Display();
  Label[4]->setText(d.status);
  Label[11]->setText(d.countLine);
  const QString& shown = d.messageBox;  // the box takes CR LF line ends itself, without a copy of the text
  // setPlainText resets the scroll position, so the text is replaced only when it differs.
  if (!Text[0]->Holds(shown)) Text[0]->setPlainText(shown);
  Text[0]->setVisible(d.messageBoxVisible);
  Label[13]->setText(d.messageTime);
  // The time label follows the box's left edge, which ApplyLayout centres.
  Label[13]->move(Text[0]->x(), Label[13]->y());
  Label[13]->setVisible(d.messageTimeVisible);
  ShowTimeline();
  List[1]->setEnabled(s.TimelineEnabled());
  btn[3]->setVisible(s.AgainVisible());
}

void frmMain::ShowTimeline() {
  const slideshow::SlideShow& s = *show_;
  // TakeChanges clears the pending changes, so each change is applied once.
  const scheduler::EngineChanges changes = show_->TakeChanges();
  // When the lists are replaced, both List[0] and the timeline are rebuilt. Otherwise only the
  // re-marked rows change, and the selection is redone only when it changed.
  if (changes.lists) {
    dayview::SetRows(List[0], s.TodayList());
    QList<QTreeWidgetItem*> items;
    items.reserve(s.Timeline().size());
    for (const auto& r : s.Timeline()) {
      items.append(new QTreeWidgetItem({QString::number(r.n), r.time, r.kindName, r.message}));
      MarkRow(items.last(), r.icon);
    }
    List[1]->clear();
    List[1]->addTopLevelItems(items);
  } else {
    common::ChangeRowsQuietly(List[1], [&] {
      for (int row : changes.rows)
        if (QTreeWidgetItem* item = List[1]->topLevelItem(row - 1)) MarkRow(item, s.Timeline()[row - 1].icon);
    });
    if (!changes.selection) return;
  }
  List[0]->clearSelection();
  // A selection of 0 asks for row -1, which gives no item, so nothing is selected.
  if (QTreeWidgetItem* today = List[0]->topLevelItem(s.TodaySelected() - 1)) today->setSelected(true);
  if (QTreeWidgetItem* current = List[1]->topLevelItem(s.TimelineSelected() - 1)) {
    List[1]->setCurrentItem(current);
    current->setSelected(true);
    List[1]->scrollToItem(current);
  } else {
    List[1]->clearSelection();
  }
}

// ---- buttons, keys and closing ----

void frmMain::btn_Click(int index) {
  if (index == 1) close();
  else if (index == 2) BackToTimeLine();
  else if (index == 3) Run([](auto& s) { s.SlideShowAgain(); });
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (!settingsWriter_->CloseMayEnd(event, {})) return;  // a setting asked to be written goes first
  event->accept();
  Unload();
}

void frmMain::Unload() {
  // ended_ makes this run once, whether it comes from closeEvent or from the show's endProgram.
  if (ended_) return;
  ended_ = true;
  for (QTimer* t : {&Timer1, &Timer2, &Timer4}) t->stop();
  hide();
  if (OnEnded) OnEnded();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  dayview::ForwardListKeysAndCheck(
      watched, event, List[1], List[2], Check, [this](int i) { List_KeyUp(i); }, [this] { Check_MouseUp(); });
  // The base filter lets every event go on to its widget after forwarding.
  return QWidget::eventFilter(watched, event);
}

// ---- the message pane ----

void frmMain::List_Click(int index) {
  QTreeWidget* list = List[index];
  // Both lists test List[1]: while slides go out, the timeline is disabled and clicks do nothing.
  if (!List[1]->isEnabled() || list->topLevelItemCount() == 0) return;
  const int row = dayview::SelectedRow(list);
  // k is the clicked row's number from column 0, or 0 when no row is selected.
  const int k = row < 0 ? 0 : list->topLevelItem(row)->text(0).toInt();
  ShowRecordDetails(index);
  dayview::MarkClicked(List[2], k, Mark(RowIcon::Clicked), Mark(RowIcon::Other));
}

void frmMain::List_KeyUp(int index) {
  if (List[1]->isEnabled()) ShowRecordDetails(index);
}

void frmMain::ShowRecordDetails(int index) {
  if ((index != 1 && index != 2) || List[index]->topLevelItemCount() == 0) return;
  // A timeline row first opens its day in List[2]; a click in List[2] uses that list as it stands.
  if (index == 1) dayview::OpenTimelineInDayList(List[1], List[2], List[0]);
  ShowTodayDetails();
  // "again" stays hidden while the pane is open, and BackToTimeLine shows it again.
  btn[3]->hide();
}

void frmMain::ShowTodayDetails() {
  QTreeWidget* day = List[2];
  common::ChangeRowsQuietly(day, [day] {
    // Rows are renumbered 1..n quietly, so column 0 indexes today's records from the next line on.
    for (int i = 0; i < day->topLevelItemCount(); ++i) day->topLevelItem(i)->setText(0, QString::number(i + 1));
  });
  Frame1->show();
  setWindowTitle(kCaption);
  const QList<scheduler::DayRow>& today = show_->TodayList();
  const QTreeWidgetItem* current = day->currentItem();
  const int k = current ? current->text(0).toInt() : 0;
  // Frame1 is already shown, so a number outside 1..n leaves the pane open with its previous
  // contents.
  if (k < 1 || k > today.size()) return;
  const scheduler::DayRow& record = today[k - 1];
  Label[7]->hide();
  dayview::ShowInPane(Label[14], Text[1], record.time, record.field);
  Label[6]->clear();
  // j counts the rows whose first five characters match the record's hh:mm. Label 12 shows the
  // count only when two or more match.
  const int j = dayview::SelectRowsOfTime(day, List[0], record.time.left(5), 5);
  Label[11]->hide();
  Label[12]->setText(scheduler::PaneCountLine(j));
  Label[12]->setVisible(j >= 2);
}

void frmMain::BackToTimeLine() {
  setWindowTitle(kCaption);
  btn[3]->show();
  Frame1->hide();
  List[1]->show();
  List[2]->hide();
  List[2]->clear();
  Label[11]->show();
  Label[12]->hide();
  Label[14]->hide();
  // The time label comes back only if the slide's message box is still showing.
  if (!Text[0]->isHidden()) Label[13]->show();
}

}  // namespace slideshow
