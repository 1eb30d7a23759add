// Calmoro's main window: building the controls and wiring them to the month and day rules.
#include "monthview/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "common/ChangeSignal.h"
#include "common/DrawnPicture.h"
#include "common/INIFunctions.h"
#include "common/ListRows.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "common/MainShell.h"
#include "settings/OpenSettings.h"
#include "monthview/MonthSettings.h"
#include "monthview/cal.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/twipsplace.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/DaySettings.h"
#include "scheduler/MessagePane.h"

namespace monthview {
namespace {

using platform::PixelsToTwips;
using platform::FormPlace;
using platform::PlaceForm;
using platform::TwipsToPixels;

using platform::Place;

// 1 the row the user chose, 6 the coming or due rows, 7 the others.
void SetIcon(QTreeWidgetItem* item, int picture) {
  item->setIcon(0, common::RowPicture(picture));
  // The picture number is also stored in the row's data, so each row carries the number beside its
  // icon.
  item->setData(0, Qt::UserRole, picture);
}

// The switch answers a mouse button pressed on it, never Space or Enter.
class PressButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  std::function<void()> pressed;

 protected:
  // The base press runs first. The callback then runs on every mouse press, even one that is
  // dragged off and released elsewhere.
  void mousePressEvent(QMouseEvent* e) override {
    QPushButton::mousePressEvent(e);
    if (pressed) pressed();
  }
};

class ReleaseBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  std::function<void()> released;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QCheckBox::mouseReleaseEvent(e);
    // Only a release inside the box counts, which is the same case in which the base class toggles
    // it.
    if (released && rect().contains(e->position().toPoint())) released();
  }
};

common::ReleaseList* MakeList(QWidget* parent, const QStringList& captions, const QList<int>& widths) {
  auto* list = new common::ReleaseList(parent);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setUniformRowHeights(true);  // one line per row: a long list is laid out without measuring each row
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHeaderLabels(captions);
  // With no stretching and a minimum section of 1 pixel, columns given 15 twips stay nearly
  // invisible instead of being widened.
  list->header()->setStretchLastSection(false);
  list->header()->setMinimumSectionSize(1);
  for (int c = 0; c < widths.size(); ++c) list->setColumnWidth(c, TwipsToPixels(widths[c]));
  return list;
}

void SetBoxColours(QWidget* w, const QColor& back, const QColor& text) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Text, text);
  w->setPalette(palette);
}

// The date line takes the width of its longest text; where that would run past the frame it ends
// at the frame's right edge instead of starting at its own left.
void FitDateLine(QLabel* line) {
  const QFontMetrics fm(line->font());
  // Every weekday name is measured with every month name, using "30" and a four-digit year for the
  // widest day and year, so one width fits any date the line will show.
  int width = 0;
  for (int day = 1; day <= 7; ++day)
    for (int month = 1; month <= 12; ++month)
      width = std::max(width, fm.horizontalAdvance(WeekdayName(day) + "  30  " +
                                                    QLocale::c().standaloneMonthName(month) + "  2026"));
  // The shape spans 120 + 11475 twips; less a 120-twip margin, its right edge is the limit. A
  // label whose left plus width passes it is moved left so that its right edge lands there.
  const int frameRight = TwipsToPixels(120 + 11475 - 120);
  line->setGeometry(std::min(line->x(), frameRight - width), line->y(), width, line->height());
}

void SetButtonColour(QPushButton* b, const QColor& colour) { b->setStyleSheet("background: " + colour.name() + ";"); }

constexpr int kMonthButtonTop = 3000;  // below the message box, whose bottom stays in sight
const QColor kInactiveBorder(212, 208, 200);
const QColor kPaleYellow(255, 255, 128);
const QColor kDayModeYellow = platform::ColorFromNumber(0x0080FFFF);
const QString kCaption = " Calmoro will display checked records! ";
const QString kAllOver = "All Times from the list are Over.";

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  common::SetUpMainWindow(this, "", kWindowWidth, 7140);
  BuildControls();
  BuildMenu();
  common::FitToScreen(this);

  // A missing or malformed position takes the first-run default; pAct keeps the window on the screen.
  PlaceForm(this, {qRound(common::SettingNumber("lpo")), qRound(common::SettingNumber("tpo"))});
  L0->setText(platform::Now().toString("hh:mm"));
  // ClockKey reads the minutes from L0, so L0 must be filled first. Label[3] is never shown and
  // only holds MMddhhmm for ComingDayOf.
  Label[3]->setText(ClockKey());

  Kinds = new cal(this);
  Kinds->Check1_MouseUp = [this](int i) { Check1_MouseUp(i); };
  // pcheck reads Kinds->Check1, so it can run only once the window exists; mode -1 ticks the four
  // month boxes and hides the rest.
  pcheck(-1);
  // Placed before it is shown, and shown once its owner is (ShowWindows): a window manager keeps an
  // owned window above its owner only when the owner was there first.
  pPosition2();

  // Applied is the copy TakeDayChoice compares against in pAct; starting equal to Rules, it finds
  // a change only if the rules on file differ by then.
  Applied = Rules = scheduler::ReadDateRules();
  VacationFlags = Rules.vacationFlags;

  Timer1 = common::StartClock(this, L0, [this] { MinuteTick(); });
  Timer2 = common::MakeTimer(this, 500, [this] { Timer2_Timer(); });
  Timer2->start();
  Timer3 = common::MakeTimer(this, 200, [this] { Timer3_Timer(); });
  // Timer2 is a one-shot first load, Timer3 starts in pAct on the first activation, and Tp starts
  // with StartProgressSweep.
  Tp = common::MakeTimer(this, 15, [this] { Tp_Timer(); });

  common::BindMainKeys(this);
}

void frmMain::BuildControls() {
  Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1_0");
  Place(Shape1, 120, 720, 11475, 6375);

  auto label = [this](const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, this);
    Place(l, left, top, width, height);
    return l;
  };
  Label[0] = label("The time now  is ->", 720, 240, 1800, 300);
  L0 = label("", 2520, 50, 1500, 660);
  L0->setFont(platform::MakeFont("Times New Roman", 27.75, true, false));

  Frame = new QWidget(this);
  Place(Frame, 2400, 735, 1200, 330);
  Label[1] = new QLabel(Frame);
  Label[1]->setGeometry(0, 0, TwipsToPixels(1200), TwipsToPixels(330));
  Label[1]->setAlignment(Qt::AlignCenter);
  Label[1]->setStyleSheet("background: #008000; color: white;");

  Text1 = new common::MessageText(this);
  Text1->setReadOnly(true);
  Place(Text1, 3000, 1080, 5100, 1815);
  Text1->hide();
  Text[1] = new common::MessageText(this);
  Text[1]->setReadOnly(true);
  Text[1]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(Text[1], 360, 1080, 5100, 1815);
  Text[1]->hide();

  Label[2] = label("", 9600, 240, 1900, 400);
  Label[11] = label("", 9600, 240, 1900, 400);
  for (int i : {2, 11}) {
    Label[i]->setFont(platform::MakeFont("MS Sans Serif", 13.5, false, false));
    FitDateLine(Label[i]);
    Label[i]->hide();
  }
  for (int i : {3, 4, 5, 6, 8, 9, 12, 13}) {
    Label[i] = new QLabel(this);
    Label[i]->hide();
  }
  Label[7] = label("", 840, 6360, 7000, 330);
  Label77 = label("", 600, 6360, 7000, 330);
  for (QLabel* l : {Label[7], Label77}) l->setFont(platform::MakeFont("MS Sans Serif", 12, true, false));
  Label77->hide();
  Label[10] = label("", 4320, 720, 5000, 300);
  Label[14] = label("", 360, 840, 900, 240);
  Label[14]->hide();

  Command3 = new PressButton("> Date <", this);
  static_cast<PressButton*>(Command3)->pressed = [this] { Command3_MouseDown(); };
  Command3->setFont(platform::MakeFont("MS Sans Serif", 9.75, true, false));
  Place(Command3, 10200, 735, 1215, 375);
  Command3->hide();

  for (int i = 0; i < 12; ++i) {
    butt[i] = new QPushButton(this);
    Place(butt[i], 240 + i * 930, kMonthButtonTop, 915, 255);
    SetButtonColour(butt[i], kInactiveBorder);
    connect(butt[i], &QPushButton::clicked, this, [this, i] { butt_Click(i); });
  }

  auto* month = MakeList(this, {"N", "Day:", "Day:", "From the list", "xxx", "message"}, {1000, 15, 800, 2000, 15, 7100});
  month->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  month->clicked = [this] {
    if (List[12]->topLevelItemCount() > 0) ShowMonthSelection(12);
  };
  month->keyReleased = [this] { ShowMonthSelection(12); };
  List[12] = month;
  Place(List[12], 240, kListTop, 11175, 3015);

  auto* day = MakeList(this, {"N", "Time", "From the list", "message"}, {1000, 15, 2000, 7860});
  day->clicked = [this] { dList_Click(2); };
  day->keyReleased = [this] { ShowRecordDetails(2); };
  dList[2] = day;
  Place(dList[2], 240, kListTop, 11175, 3255);
  dList[2]->hide();

  btn[0] = new QPushButton("(Add  Edit)", this);
  Place(btn[0], 9000, 6360, 1035, 330);
  btn[1] = new QPushButton("Okey", this);
  Place(btn[1], 10080, 6360, 1035, 330);
  for (int i = 0; i < 2; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });

  auto* check = new ReleaseBox("Show column: 'from list'", this);
  check->released = [this] { Check_MouseUp(); };
  Check = check;
  Place(Check, 840, 6840, 3500, 300);
  connect(Check, &QCheckBox::toggled, this, &frmMain::Check_Click);

  prog1 = settings::MakeSweepBar(this, 3000, 5100);

  Shape1->lower();
}

void frmMain::BuildMenu() {
  std::tie(mnuMenu, mnuActivate) = common::BeginMenu(this);
  mnuSett = mnuMenu->addAction("Settings");
  connect(mnuSett, &QAction::triggered, this, &frmMain::mnuSett_Click);
  std::tie(mnuAbout, mnuHelp, mnuExit, bMenu) = common::EndMenu(mnuMenu, this);
}

QString frmMain::ClockKey() const {
  return platform::Now().toString("MMdd") + QString(L0->text()).remove(':');
}

// --- load, activation, timers and closing

void frmMain::Form_Activate() {
  // Activated is set only at the end of pAct. A run that found changed weekend days or dates
  // returns before it, so the next activation runs pAct again and picks up the next changed group.
  if (!Activated) pAct();
}

void frmMain::Timer2_Timer() {
  // Stopped at once, so the load runs only once.
  Timer2->stop();
  // The kind boxes and the month buttons work from the first moment: a box used before now has
  // filled the lists already, and a month button has been chosen over lists still empty.
  ClearMonthLists();
  poStart();
  // A month chosen during the first 500 ms is shown again from the freshly built lists.
  if (ChosenMonth != 0) butt_Click(ChosenMonth);
}

void frmMain::Timer3_Timer() {
  ++CaptionCounter;
  // One character of kCaption is added to the title every 200 ms. The first tick sets the counter
  // to 1 and adds the first character. Once the title equals the whole caption the timer stops; a
  // counter past the end starts again from an empty title.
  if (CaptionCounter > kCaption.size()) {
    CaptionCounter = 1;
    setWindowTitle("");
  }
  setWindowTitle(windowTitle() + kCaption[CaptionCounter - 1]);
  if (windowTitle() == kCaption) Timer3->stop();
}

void frmMain::Tp_Timer() { settings::SweepProgress(this, prog1, Tp); }

void frmMain::mnuSett_Click() { settings::OpenSettings(Selection2, this, this); }

void frmMain::StartProgressSweep() {
  prog1->show();
  Tp->start();
}

void frmMain::btn_Click(int index) {
  if (index == 0) {
    // If the Editor cannot be started, the window stays open and editorStarted_ stays false.
    if (!common::StartEditor()) return;
    editorStarted_ = true;
    close();
  } else if (index == 1) {
    close();
  }
}

void frmMain::SavePositions() {
  const common::SavingSettings saving(common::kPositionsNotSaved);
  SettingsChanges changes;
  // The Editor started from here writes the signal itself when it saves or closes. A "3" written now
  // would end Tavrino's wait before that save, and today's new records would never be loaded there.
  if (!editorStarted_) common::AddViewClosed(changes);
  common::AddPlace(changes, this, "lpo", "tpo");
  common::AddPlace(changes, Kinds, "lpo3", "tpo3");
  changes.Write();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // When CloseMayEnd returns false, nothing more is done here; SavePositions is handed to it
  // rather than called directly.
  if (!settingsWriter_->CloseMayEnd(event, [this] { SavePositions(); })) return;
  event->accept();
  common::CloseOthersAndQuit(this);
}

// --- the "From the list" column

void frmMain::SetFromListWidths(bool shown) {
  // The message column gives up what the "From the list" column takes, so the rows keep about the
  // same width: 2000 + 7130 = 9130 twips when shown against 15 + 9120 = 9135 when hidden.
  List[12]->setColumnWidth(3, TwipsToPixels(shown ? 2000 : 15));
  List[12]->setColumnWidth(5, TwipsToPixels(shown ? 7130 : 9120));
  dList[2]->setColumnWidth(2, TwipsToPixels(shown ? 2000 : 15));
  dList[2]->setColumnWidth(3, TwipsToPixels(shown ? 7920 : 9920));
}

void frmMain::Check_Click() { SetFromListWidths(Check->isChecked()); }

void frmMain::Check_MouseUp() {
  // The key is written only on a mouse release. The tick that pAct sets from the file therefore
  // never writes it back.
  settingsWriter_->Run([on = Check->isChecked()] { WriteIni("vfrom2", on ? "1" : "0"); });
}

// --- the settings apply routine

void frmMain::pAct() {
  const MonthLook look = ReadMonthLook();
  const settings::ViewLook& s = look.shared;

  Text1->resize(TwipsToPixels(s.messageWidth), TwipsToPixels(1815));
  Text1->setFont(s.messageFont);
  SetBoxColours(Text1, s.messageBack, s.messageText);
  // The day mode's message box follows the width read for the month's box.
  Text[1]->resize(Text1->width(), TwipsToPixels(1815));
  Text[1]->setFont(s.messageFont);
  SetBoxColours(List[12], s.messageBack, s.messageText);
  List[12]->setFont(s.listFont);
  dList[2]->setFont(s.listFont);
  QPalette windowPalette = palette();
  windowPalette.setColor(QPalette::Window, s.windowBack);
  setPalette(windowPalette);

  const MonthLayout layout = MonthLayoutFor(s.tall, platform::ScreenHeightTwips());
  // The tall layout moves the window to the screen's top and keeps its left.
  if (!layout.keepTop) PlaceForm(this, {FormPlace(this).x(), 0});
  setFixedWidth(TwipsToPixels(kWindowWidth));
  platform::SetFrameHeight(this, layout.windowHeight);
  common::FitToScreen(this);
  List[12]->resize(List[12]->width(), TwipsToPixels(layout.listHeight));
  Shape1->resize(Shape1->width(), TwipsToPixels(layout.shapeHeight));
  Shape1->setStyleSheet(QString("#Shape1_0 { background: #c0c0c0; border: 1px solid #808080; border-radius: %1px; }")
                            .arg(layout.roundedShape ? 12 : 0));
  for (QWidget* w : {static_cast<QWidget*>(btn[0]), static_cast<QWidget*>(btn[1])}) platform::SetTop(w, layout.btnTop);
  platform::SetTop(Check, layout.checkTop);
  platform::SetTop(Label[7], layout.countTop);
  platform::SetTop(Label77, layout.countTop);

  Check->setChecked(look.fromList);
  // setChecked sends toggled only when the tick changes, so the widths are applied explicitly here
  // for the case where it does not.
  Check_Click();

  // Centres the message boxes and the time frame; for example, a message width of 5100 twips puts
  // their left at (11625 − 5100) / 2 = 3262.
  const int left = (kWindowWidth - PixelsToTwips(Text1->width())) / 2;
  Text1->move(TwipsToPixels(left), Text1->y());
  Text[1]->move(TwipsToPixels(left), Text[1]->y());
  Frame->move(TwipsToPixels(left), Frame->y());

  common::PlaceOnScreen(this, FormPlace(this));

  // The rules are read again at each run. VacationFlags and the speech texts follow them, whether
  // or not anything is reloaded.
  Rules = scheduler::ReadDateRules();
  VacationFlags = Rules.vacationFlags;
  SpeechTexts = s.speechTexts;

  const DayChoiceChange change = TakeDayChoice(Applied, Rules);
  if (change != DayChoiceChange::None) ReloadAll();
  // After a weekend or date change, the rest waits for the next activation, where TakeDayChoice
  // looks at the next group.
  if (change == DayChoiceChange::Weekend || change == DayChoiceChange::Dates) return;

  // The title animation starts only on the first completed activation.
  if (!Activated) Timer3->start();
  Activated = true;
  dList[2]->resize(dList[2]->width(), List[12]->height());
}

void frmMain::ReloadAll() {
  ClearMonthLists();
  poStart();
  butt_Click(ChosenMonth);
  // The rest runs only in day mode, where the month list is hidden. There the day's records are
  // loaded again with the new rules.
  if (!List[12]->isHidden()) return;
  Label[1]->hide();
  dList[2]->clear();
  PickedDay = {};
  poLoad22();
  Label[14]->hide();
  Text[1]->hide();
  Text1->hide();  // the month reload showed the month's message box over the day list
  Label[7]->clear();
  // The switch is shown again so that the user can go back to the month.
  Command3->show();
  Label[2]->clear();
}

// --- twelve months of dated records

void frmMain::ClearMonthLists() {
  for (auto& rows : Months) rows.clear();
}

void frmMain::poStart() {
  Label[7]->clear();
  const QDate today = ClockNow().day;
  // MinuteTick compares each minute's day with MonthsDate to notice a new day.
  MonthsDate = today;
  const auto buttons = MonthButtons(today);
  for (int i = 0; i < 12; ++i) {
    butt[i]->setText(buttons[i].name);
    butt[i]->setEnabled(buttons[i].InCalendar());  // past December 9999 there is no month to show
    MonthNumber[i] = buttons[i].number;
  }
  const MonthLists loaded = BuildMonths(platform::ProgramFolder(), today, MonthKinds, Rules);
  // Rows are appended, not replaced. Every caller clears Months first; without that, each reload
  // would repeat the rows.
  for (int i = 0; i < 12; ++i) Months[i] += loaded[i];
  // Month 0 is shown here only when no other month is chosen; callers showing another month do it
  // through butt_Click.
  if (!Months[0].isEmpty() && ChosenMonth == 0) ShowMonth(0);
}

void frmMain::DateChanged() {
  platform::MsgBox("The date is changed. Date will be refreshed if you click the button below.");
  ClearMonthLists();
  poStart();
  SetColours(true);
  if (dList[2]->isHidden()) return;
  // The reload showed the month's message box and date line; the day mode keeps its own date line,
  // at the same place.
  Text1->hide();
  Label[2]->hide();
}

// --- month display

void frmMain::SetColours(bool current) {
  // The "lbgc"/"lformc" colours mark the current month, and the "2" keys mark any other month or a
  // row the user picked.
  const QColor back = common::SettingColor(current ? "lbgc" : "lbgc2");
  const QColor text = common::SettingColor(current ? "lformc" : "lformc2");
  SetBoxColours(Text1, back, text);
  SetBoxColours(List[12], back, text);
}

void frmMain::SetDayColours(bool current) {
  const QColor back = common::SettingColor(current ? "lbgc" : "lbgc2");
  const QColor text = common::SettingColor(current ? "lformc" : "lformc2");
  SetBoxColours(Text[1], back, text);
  SetBoxColours(dList[2], back, text);
}

void frmMain::butt_Click(int index) {
  if (index < 0 || index > 11) return;
  // MonthNumber[13] keeps the chosen month's two-digit number, from which Command3_MouseDown
  // builds the day key.
  MonthNumber[13] = MonthNumber[index];
  ChosenMonth = index;
  Label[7]->clear();
  for (QPushButton* b : butt) SetButtonColour(b, kInactiveBorder);
  SetButtonColour(butt[index], Qt::white);
  if (index != 0) {
    ShowMonth(index);
    // Pale yellow keeps the current month's button marked while another month is shown.
    SetButtonColour(butt[0], kPaleYellow);
    SetColours(false);
    List[12]->clearSelection();
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command3),
                       static_cast<QWidget*>(Label[1]), static_cast<QWidget*>(Label[2])})
      w->hide();
    return;
  }
  SetColours(true);
  List[12]->clear();
  // Month 0 refreshes the clock and the clock key first, so the coming day is found against the
  // present minute.
  L0->setText(platform::Now().toString("hh:mm"));
  Label[3]->setText(ClockKey());
  ShowMonth(0);
}

void frmMain::ShowMonth(int n) {
  QTreeWidget* list = List[12];
  list->clear();
  ChosenMonth = n;
  QList<MonthRow>& rows = Months[n];
  if (rows.isEmpty()) return;
  // Rows are numbered 1..n by their place in this month.
  for (int e = 0; e < rows.size(); ++e) rows[e].n = e + 1;
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  for (const MonthRow& row : rows) {
    // sortKey is MMDDHHMM. For example, "03050930" gives day "05" and time "09:30". Column 1 keeps
    // "05" for matching a day, and column 2 shows 5.
    const QString day = row.sortKey.mid(2, 2);
    const QString time = row.sortKey.mid(4, 2) + ":" + row.sortKey.mid(6, 2);
    auto* item = new QTreeWidgetItem({QString::number(row.n), day, QString::number(day.toInt()), row.kindName, row.date,
                                      time + "| " + scheduler::FoldedMessage(row.field)});
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setData(0, Qt::UserRole, 0);
    items.append(item);
  }
  list->addTopLevelItems(items);  // in one go: the view lays its rows out once, not once per row
  if (n == 0) {
    // Only month 0 points at what comes next, using the clock key held in Label[3].
    const ComingDay coming = ComingDayOf(rows, Label[3]->text());
    if (coming.shown < 0) {
      list->clearSelection();
      for (QWidget* w : {static_cast<QWidget*>(Label[2]), static_cast<QWidget*>(Text1),
                         static_cast<QWidget*>(Command3), static_cast<QWidget*>(Label[1])})
        w->hide();
    } else {
      // The coming day's rows get picture 6.
      for (int i : coming.marked) SetIcon(list->topLevelItem(i), 6);
      QTreeWidgetItem* shown = list->topLevelItem(coming.shown);
      list->clearSelection();
      list->setCurrentItem(shown);
      shown->setSelected(true);
      list->scrollToItem(shown);
      // Reads the weekday from the date column of the row just made current.
      TakeRecordWeekday(12);
      const MonthRow& row = rows[coming.shown];
      Label[1]->setText(row.sortKey.mid(4, 2) + ":" + row.sortKey.mid(6, 2));
      ShowRecord(row);
      Label[7]->setText(MonthCountLine(coming.marked.size()));
    }
  }
  Label[4]->setText(butt[n]->text());
  // The date line shows weekday, day, month name and year; Label[4] holds the month button's text.
  Label[2]->setText(RecordWeekdayName + "  " + Label[5]->text() + "  " + Label[4]->text() + "  " + Label[6]->text());
}

void frmMain::ShowRecord(const MonthRow& row) {
  // Label[5] and Label[6] also supply the day and year from which Command3_MouseDown builds the
  // day key.
  Label[5]->setText(DayOfRow(row));
  Label[6]->setText(YearOfRow(row));
  Text3 = scheduler::BoxMessage(row.field);
  Text1->setPlainText(QString(Text3).replace("\r\n", "\n"));
}

void frmMain::TakeRecordWeekday(int index) {
  QTreeWidget* list = List[index];
  if (!list || list->topLevelItemCount() == 0) {
    Label[2]->hide();
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(Label[2]), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command3),
                     static_cast<QWidget*>(Label[1])})
    w->show();
  QTreeWidgetItem* selected = list->currentItem();
  if (!selected) return;
  // Column 4 holds the dd/mm/yyyy date. RecordWeekday later goes into Label[8] as the picked day's
  // weekday.
  const int weekday = WeekdayOfDate(selected->text(4));
  RecordWeekday = QString::number(weekday);
  RecordWeekdayName = WeekdayName(weekday);
}

// --- month selection

void frmMain::ShowMonthSelection(int index) {
  QTreeWidget* list = List[index];
  // A click on an empty list, or with no current row, changes only the colours.
  if (index == 12 && list->topLevelItemCount() > 0 && list->currentItem()) {
    const int count = list->topLevelItemCount();
    // Column 0 is renumbered by position, quietly, so the edits raise no item signals.
    common::ChangeRowsQuietly(list, [list, count] {
      for (int a = 0; a < count; ++a) list->topLevelItem(a)->setText(0, QString::number(a + 1));
    });
    for (QWidget* w : {static_cast<QWidget*>(Label[2]), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command3),
                       static_cast<QWidget*>(Label[1])})
      w->show();
    QTreeWidgetItem* clicked = list->currentItem();
    // The list rows are in the same order as Months[ChosenMonth], so the row's index also finds
    // its record.
    const int s = list->indexOfTopLevelItem(clicked);
    const QString day = clicked->text(1);
    int selected = 0;
    // Signals stay blocked while the icons and the selection change. Otherwise the handlers bound
    // to the list would run again part-way through.
    const QSignalBlocker block(list);
    common::ChangeRowsQuietly(list, [list, count] {
      for (int d = 0; d < count; ++d) SetIcon(list->topLevelItem(d), 7);
    });
    // Selects every row on the clicked row's day and scrolls to the first of them, counting them
    // for the line below.
    common::SelectExactly(list, [&](int d) {
      QTreeWidgetItem* item = list->topLevelItem(d);
      const bool sameDay = item->text(1) == day;
      if (sameDay && ++selected == 1) list->scrollToItem(item);
      return sameDay;
    });
    Label[7]->setText(MonthCountLine(selected));
    // The clicked row gets picture 1 and the others 7.
    SetIcon(clicked, 1);
    const int weekday = WeekdayOfDate(clicked->text(4));
    RecordWeekday = QString::number(weekday);
    RecordWeekdayName = WeekdayName(weekday);
    if (s < Months[ChosenMonth].size()) {
      ShowRecord(Months[ChosenMonth][s]);
    }
    // The message column begins with the row's "hh:mm", which becomes the time label.
    Label[1]->setText(clicked->text(5).left(5));
    Label[2]->setText(RecordWeekdayName + "  " + Label[5]->text() + "  " + Label[4]->text() + "  " + Label[6]->text());
  }
  SetColours(false);
}

// --- the month and day switch

void frmMain::Command3_MouseDown() {
  Label[10]->clear();
  // The caption tells which way the switch goes: "> Date <" enters the day mode, "< Month >"
  // returns to the month.
  if (Command3->text() == "> Date <") {
    Label[11]->setText(Label[2]->text());
    Label[2]->hide();
    Label[11]->show();
    SetButtonColour(Command3, kDayModeYellow);
    Label[8]->setText(RecordWeekday);
    const QString day = Label[5]->text().rightJustified(2, '0');
    // For month 0, the number comes from MonthNumber[0] as poStart last set it.
    if (ChosenMonth == 0) MonthNumber[13] = MonthNumber[0];
    // The day key is year, month and day of two digits. For example, "2025", "03" and "5" give
    // "20250305".
    Label[9]->setText(Label[6]->text() + MonthNumber[13] + day);
    Command3->setText("< Month >");
    Label77->show();
    Label[7]->hide();
    dList[2]->clear();
    PickedDay = {};
    SwitchView(0);
  } else {
    Label[2]->show();
    Label[11]->hide();
    // Leaving the day mode with box 6 ticked turns every day kind back on for the next visit.
    if (Kinds->Check1[6]->isChecked()) DayKinds.fill(1);
    Command3->setStyleSheet({});
    Command3->setText("> Date <");
    Label77->hide();
    Label[7]->show();
    SwitchView(-1);
  }
  // With no record picked in the month, the date line is empty, and the message, time and switch
  // are hidden.
  if (Label[2]->text().isEmpty()) {
    Text1->hide();
    Label[1]->hide();
    Command3->hide();
  }
}

void frmMain::SwitchView(int mode) {
  const QDate today = platform::Now().date();
  if (mode != 0) {
    for (QPushButton* b : butt) b->show();
    const bool currentColours = Text1->palette().color(QPalette::Base) == common::SettingColor("lbgc");
    // When returning to month 0 while it still shows today's record in the current colours, the
    // months are reloaded so that the coming day catches up with the clock.
    if (ChosenMonth == 0 && currentColours && Label[5]->text().toInt() == today.day()) {
      ClearMonthLists();
      poStart();
    }
    List[12]->show();
    Label[14]->hide();
    Label[1]->show();
    Text1->show();
    Text1->setPlainText(QString(Text3).replace("\r\n", "\n"));
    Text[1]->hide();
    dList[2]->hide();
    Frame->show();
    pcheck(-1);
    return;
  }
  for (QPushButton* b : butt) b->hide();
  List[12]->hide();
  Label[1]->hide();
  Text1->hide();
  dList[2]->show();
  Frame->hide();
  // OtherDayMode is 0 when the picked key's month and day equal today's MMdd. Only then does the
  // day list follow the clock; otherwise it is a plain copy.
  OtherDayMode = MonthNumber[13] + Label[9]->text().right(2) == today.toString("MMdd") ? 0 : -1;
  poLoad22();
  // Mode 0 shows all six day boxes.
  pcheck(0);
}

// --- the Kind-of-records window

void frmMain::pcheck(int mode) {
  const bool month = mode == -1;
  for (int box = 0; box < 6; ++box) {
    if (month && box > 3) break;
    // In the month, boxes 0 to 3 follow MonthKinds. In the day mode, box 6 ticks all of boxes 0 to
    // 5; otherwise each box follows DayKinds.
    const bool ticked = month ? MonthKinds[box] == 1 : (Kinds->Check1[6]->isChecked() || DayKinds[box] == 1);
    Kinds->Check1[box]->setChecked(ticked);
  }
  // Boxes 4 to 6 show only in the day mode.
  for (int box = 4; box < 7; ++box) Kinds->Check1[box]->setVisible(!month);
}

void frmMain::ShowWindows() {
  show();
  Kinds->show();
}

void frmMain::pPosition2() {
  common::PlaceOnScreen(Kinds, {qRound(common::SettingNumber("lpo3")), qRound(common::SettingNumber("tpo3"))});
}

void frmMain::Check1_MouseUp(int index) {
  // Box 6 is no kind of its own and is ignored here; its tick is read when the mode switches.
  if (index < 0 || index > 5) return;
  const int value = Kinds->Check1[index]->isChecked() ? 1 : 0;
  // In the month, only boxes 0 to 3 count, and a change reloads all twelve months and shows the
  // chosen one again.
  if (!List[12]->isHidden()) {
    if (index > 3) return;
    MonthKinds[index] = value;
    ClearMonthLists();
    poStart();
    butt_Click(ChosenMonth);
    return;
  }
  DayKinds[index] = value;
  dList[2]->clear();
  PickedDay = {};
  poLoad22();
  Text[1]->hide();
  Label[14]->hide();
  Label[7]->clear();
}

// --- day mode

void frmMain::poLoad22() {
  Label77->clear();
  // LastDueRow is reset to 0, so the search for the due row starts from the first row.
  LastDueRow = 0;
  dList[2]->clear();
  DueRows.Cleared();
  // The picked day is its yyyyMMdd key with the weekday number taken from the month.
  const scheduler::RuleDay picked{Label[9]->text(), Label[8]->text().toInt()};
  PickedDay = DayModeRecords(platform::ProgramFolder(), picked, DayKinds, Rules);
  if (PickedDay.rows.isEmpty()) return;
  // Another day gets a plain list in the "other" colours. Today's list marks the next due rows and
  // follows the clock.
  if (OtherDayMode == -1) {
    CopyDayList();
    dList[2]->clearSelection();
    SetDayColours(false);
  } else {
    SelectNextDue();
    RefreshTimeline(0);
    SetDayColours(true);
  }
}

void frmMain::ShowDueTime(const QString& time) {
  Label[14]->setText(time);
  Label[14]->move(Text[1]->x(), Label[14]->y());
  Label[14]->show();
}

void frmMain::CopyDayList() {
  dList[2]->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(PickedDay.rows.size());
  for (const scheduler::DayRow& row : PickedDay.rows) {
    items.append(new QTreeWidgetItem({QString::number(row.n), row.time, row.kindName, row.time + "| " + scheduler::FoldedMessage(row.field)}));
    items.last()->setData(0, Qt::UserRole, 0);
  }
  dList[2]->addTopLevelItems(items);
}

void frmMain::SelectNextDue() {
  // DueFound is set to -1 only when a due row exists, which tells RefreshTimeline to show its
  // message.
  DueFound = 0;
  const int r = NextDueRow(PickedDay.rows, ClockNow().first, LastDueRow);
  if (r == 0) return;
  LastDueRow = r;
  DueFound = -1;
  ShowDueTime(PickedDay.rows[r - 1].time);
}

void frmMain::RefreshTimeline(int mode) {
  const QString dueTime = LastDueRow > 0 ? PickedDay.rows[LastDueRow - 1].time : QString("99:99");
  Label[14]->setText(dueTime);
  QTreeWidget* list = dList[2];
  const QList<scheduler::DayRow>& rows = PickedDay.rows;
  // The rows that fall due together: those of the due time, and on the night of a spring change
  // those of the minutes the clock skips with it.
  const QString dueUntil = dayClock_.Of(QDate::fromString(Label[9]->text(), "yyyyMMdd")).PassesWith(dueTime);
  // Mode 0 searches every record. Mode 1 searches only as many as the list holds, never more than
  // there are records.
  const scheduler::RowRange due = scheduler::RowsOfTimes(
      rows, std::min<qsizetype>(rows.size(), mode == 0 ? rows.size() : list->topLevelItemCount()), dueTime,
      dueUntil, [](const scheduler::DayRow& row) { return QStringView(row.time).left(5); });
  // The range holds 1-based row numbers with an exclusive end. For example, due {3, 5} marks rows
  // 3 and 4, which are list items 2 and 3.
  auto isDue = [&due](int i) { return i >= due.first && i < due.second; };
  if (mode == 0) {
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (int i = 1; i <= rows.size(); ++i) {
      const scheduler::DayRow& row = rows[i - 1];
      items.append(new QTreeWidgetItem({QString::number(i), row.time, row.kindName, row.time + "| " + scheduler::FoldedMessage(row.field)}));
      // A fresh list gives picture 6 to due rows and no picture to the others.
      SetIcon(items.last(), isDue(i) ? 6 : 0);
    }
    list->addTopLevelItems(items);
    QList<int> dueRows;
    for (int i = due.first; i < due.second; ++i) dueRows.append(i - 1);
    common::SetRowsSelected(list, dueRows, true);
    // DueRows records the range just drawn for the later updates in mode 1.
    DueRows.Rebuilt(due);
  } else {
    QList<int> selected, unselected;
    common::ChangeRowsQuietly(list, [&] {
      // Mode 1 updates the existing rows instead of rebuilding them. Each row that MoveTo reports
      // gets picture 6 or 7 and joins the selected or the unselected set.
      DueRows.MoveTo(due, list->topLevelItemCount(), [&](int i) {
        SetIcon(list->topLevelItem(i - 1), isDue(i) ? 6 : 7);
        (isDue(i) ? selected : unselected).append(i - 1);
      });
    });
    // Rows are deselected first and then selected, so a row in both steps ends selected.
    common::SetRowsSelected(list, unselected, false);
    common::SetRowsSelected(list, selected, true);
  }
  const int count = DueRows.Count();
  if (QTreeWidgetItem* first = count > 0 ? list->topLevelItem(due.first - 1) : nullptr) {
    // NoUpdate moves the current item without touching the selection just set.
    list->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    list->scrollToItem(first);
  }
  // The due message appears only after SelectNextDue found a row.
  if (DueFound == -1 && LastDueRow > 0) {
    Text[1]->show();
    ShowDueTime(dueTime);
    Text[1]->setPlainText(scheduler::BoxMessage(PickedDay.rows[LastDueRow - 1].field).replace("\r\n", "\n"));
    Label[10]->clear();
  }
  if (LastDueRow > 0) {
    // MinuteTick moves on to the next due row only while DuePending is 1.
    DuePending = 1;
  } else {
    DuePending = 0;
    Text[1]->hide();
    Label[14]->hide();
    // With no row left at or after the clock, the line says that every time is over.
    Label[10]->setText(kAllOver);
    list->clearSelection();
  }
  Label77->setText(scheduler::PaneCountLine(count));
}

void frmMain::AdvanceDue() {
  // The search restarts from the first row, so a clock set back finds an earlier due row again.
  LastDueRow = 0;
  SelectNextDue();
  RefreshTimeline(1);
  // The minute of this advance is kept, so a later reading earlier than it counts as the clock set
  // back.
  ClockReference = ClockNow().at;
}

scheduler::ClockMinute frmMain::ClockNow() { return dayClock_.Read(platform::Now()); }

void frmMain::MinuteTick() {
  Label[3]->setText(ClockKey());
  // The clock is followed only while month 0 is chosen.
  if (ChosenMonth != 0) return;
  // By instants: an autumn night's repeated hour is no clock set back, a spring night's skipped
  // minutes pass as the clock passes the gap, and a zone set back across midnight leaves the clock
  // in the later day.
  const scheduler::ClockMinute minute = ClockNow();
  // A new day however the clock got there: through midnight, or by a jump over it (sleep, a clock
  // set by hand), which never shows the minute 00:00.
  if (MonthsDate.isValid() && minute.day != MonthsDate) {
    DateChanged();
    return;
  }
  // Only the day list of today follows the clock (after midnight yesterday's list stays as it was),
  // and it moves on once the due record's own time has passed.
  if (PickedDay.rows.isEmpty() || OtherDayMode != 0 || Label[9]->text() != scheduler::DateKey(minute.day)) return;
  const int due = LastDueRow > 0 ? scheduler::MinuteNumber(PickedDay.rows[LastDueRow - 1].time) : 0;
  // A due time of 09:30 stays due through 09:30 and moves on at 09:31, because the comparison is
  // strict.
  if (minute.at < ClockReference || (due < scheduler::MinuteNumber(minute.first) && DuePending != 0)) AdvanceDue();
}

void frmMain::dList_Click(int index) {
  QTreeWidget* list = dList[index];
  if (!list || list->topLevelItemCount() == 0 || !list->currentItem()) return;
  // Column 0 holds the row's 1-based number, which indexes PickedDay.rows.
  const int n = list->currentItem()->text(0).toInt();
  ShowRecordDetails(index);
  common::ChangeRowsQuietly(list, [list, n] {
    for (int i = 0; i < list->topLevelItemCount(); ++i) SetIcon(list->topLevelItem(i), 7);
    if (n >= 1 && n <= list->topLevelItemCount()) SetIcon(list->topLevelItem(n - 1), 1);
  });
  // The pictures were changed outside DueRows, and Disturbed() tells it so.
  DueRows.Disturbed();
}

void frmMain::ShowRecordDetails(int index) {
  // Only day list 2 exists, and an empty list shows nothing.
  if (index != 2 || dList[2]->topLevelItemCount() == 0) return;
  ShowPickedDayDetails();
  SetDayColours(false);
}

void frmMain::ShowPickedDayDetails() {
  QTreeWidget* list = dList[2];
  common::ChangeRowsQuietly(list, [list] {
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setText(0, QString::number(i + 1));
  });
  if (!list->currentItem()) return;
  const int n = list->currentItem()->text(0).toInt();
  // A number outside the loaded records shows nothing.
  if (n < 1 || n > PickedDay.rows.size()) return;
  const scheduler::DayRow& record = PickedDay.rows[n - 1];
  Text[1]->show();
  ShowDueTime(record.time);
  Text[1]->setPlainText(scheduler::BoxMessage(record.field).replace("\r\n", "\n"));
  int count = 0;
  const QSignalBlocker block(list);
  // Selects every row sharing the picked record's time and counts them for the count line.
  common::SelectExactly(list, [&](int i) {
    const bool same = i < PickedDay.rows.size() && PickedDay.rows[i].time == record.time;
    count += same;
    return same;
  });
  DueRows.Disturbed();
  Label77->setText(scheduler::PaneCountLine(count));
}

}  // namespace monthview
