/*
 * A settings dialog of seven tab pages over a Save/Cancel bar, used by Set on its own and, through
 * SettingsHost, by a viewer whose main window it stands in for. BuildControls puts every control
 * into indexed arrays (btn, cbo, Check, Label, TS), FillPickLists fills the lists, and the first
 * show loads the stored values through LoadSettings. Save goes through settingsWriter_, which
 * calls back once the file may be written; ReadControls then turns the controls into DialogValues,
 * which PrepareForSave adjusts and SaveWrites stores. On its own the dialog ends in Unload and
 * Unloaded; hosted, it shows the host's main window again and hides.
 */
#include "settings/Selection2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QGridLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "common/ChangeSignal.h"
#include "common/DefaultSettings.h"
#include "common/EscKey.h"
#include "common/EnterKey.h"
#include "common/HelpKey.h"
#include "common/INIFunctions.h"
#include "common/ScreenFit.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/speech.h"
#include "platform/suitefile.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/Message.h"
#include "settings/SizeChecks.h"
#include "settings/SpeechTest.h"
#include "settings/VacationRules.h"

namespace settings {

QFont Choosers::ChooseFont(const QFont& initial, QWidget* parent) { return platform::ChooseFont(initial, parent); }

// A cancelled color dialog returns an invalid color, so the initial color is kept and a swatch
// never ends up without one.
QColor Choosers::ChooseColor(const QColor& initial, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  return chosen.isValid() ? chosen : initial;
}

namespace {

// The dialog's size in twips; Px turns it into pixels only when widgets are placed.
constexpr int kWidthTwips = 11085;
constexpr int kHeightTwips = 7000;
// The pages start below the tab strip at this height, and the button bar takes the bottom
// kBarHeightTwips.
constexpr int kFrameTopTwips = 600;
constexpr int kBarHeightTwips = 700;
constexpr int kArrowRoomTwips = 900;  // between the vacation's start and end boxes
// The body of the sample message that Test writes for the message window.
const char* const kTestText = "    Text of Message Here...";
// The TS box of each speech-text copy: textbh .. textami, onemins, textbm, then the slide show's.
constexpr int kSpeechBoxes[12] = {0, 1, 2, 3, 6, 4, 7, 8, 9, 10, 13, 11};

// Rounds to the nearest whole number, halves away from zero: 1.5 gives 2 and -1.5 gives -2.
int Twips(double value) { return static_cast<int>(std::lround(value)); }
int Px(int twips) { return platform::TwipsToPixels(twips); }

// Keeps only family, point size, bold and italic; other font attributes are not stored.
FontChoice ChoiceOf(const QFont& font) { return {font.family(), font.pointSizeF(), font.bold(), font.italic()}; }

// Text that is not in the list leaves the current selection as it was.
void SetListText(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  if (i >= 0) box->setCurrentIndex(i);
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A box whose text goes into the settings file takes no more than the file keeps, so what every
// program reads back is what the box showed.
void AtMostAStoredValue(QLineEdit* box) {
  box->setMaxLength(kIniValueMax);
  // The limit counts units: a paste cut there may keep half of a character beyond the basic plane.
  QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
    // Keeps whole surrogate pairs and every non-surrogate unit, and drops a lone half. Example:
    // "ab" followed by a cut-off high surrogate becomes "ab". The setText below fires textChanged
    // again, but that pass finds nothing to drop, so it stops there.
    QString whole;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        whole.append(text[i]);
        whole.append(text[++i]);
      } else if (!text[i].isSurrogate()) {
        whole.append(text[i]);
      }
    }
    if (whole.size() != text.size()) box->setText(whole);
  });
}

}  // namespace

Selection2::Selection2(SettingsHost* host, QWidget* parent)
    : QWidget(parent, Qt::Dialog), host_(host), choosers_(std::make_unique<Choosers>()), makeVoice_(platform::MakeVoice) {
  // The desktop width in twips, which the line-length and message-font checks compare against.
  ScreenWidth = platform::ScreenWidthTwips();
  // Six "0" flags, one for each Check1 box, used whenever there is no host.
  ownVacationFlags_ = QString("0,0,0,0,0,0").split(',');
  setWindowTitle("Settings");
  platform::SetFrame(this, {.controlBox = false, .dialog = true});
  setFixedSize(Px(kWidthTwips), Px(kHeightTwips));
  // The controls must exist before the lines below hide pages and fill lists.
  BuildControls();
  // Form load.
  SettingsLoaded = false;
  // Tab indexes here are 1-based and match FrameList1; page 1 (Messages) is the only page left
  // visible.
  ShownTab = 1;
  PrimeFormsFont = true;
  PrimeMessageFont = true;
  for (int i = 2; i <= 7; ++i) FrameList1[i]->hide();
  FillPickLists();
  common::EnterPressesButtons(this);
  common::FitToScreen(this);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // The available area's centre minus the dialog's own centre gives the top-left corner that
    // centres it.
    const QPoint centred = screen->availableGeometry().center() - rect().center();
    platform::PlaceForm(this, {platform::PixelsToTwips(centred.x()), platform::PixelsToTwips(centred.y())});
  }
  if (Standalone()) {
    common::BindHelpKey(this);
    common::BindEscClose(this);  // Set's close: the dialog unloads, writing nothing
    // The three slide-show colour swatches are hidden for Set; they are still loaded and saved.
    for (int i : {16, 17, 18}) btn[i]->hide();
  }
}

namespace {

// Ctrl+Tab and Ctrl+Page Down show the next tab, Ctrl+Shift+Tab and Ctrl+Page Up the one before,
// wrapping at the ends, as tabbed dialogs of the desktop do, wherever the focus is in the dialog.
// The strip is a bare tab bar, which knows only the arrow keys, and the focused control would take
// the key before the dialog saw it: the whole program is watched, as for Esc.
class TabKeys : public QObject {
 public:
  // Owned by the dialog, so it is deleted with it, and Qt drops the application-wide filter of a
  // deleted object.
  TabKeys(QWidget* dialog, QTabBar* strip) : QObject(dialog), dialog_(dialog), strip_(strip) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // A shortcut is offered the key as ShortcutOverride before the press arrives, so both types
    // must be caught.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Only keys sent to widgets in this dialog's window are handled; keys for other windows pass
    // on.
    if (!widget || widget->window() != dialog_) return false;
    const int step = Step(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // so no shortcut of the program takes it: the press comes here next
      return true;
    }
    Turn(step);
    return true;
  }

 private:
  static int Step(const QKeyEvent& key) {
    // Only these four modifiers count, so a keypad or similar flag does not spoil the match.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier |
                                                          Qt::MetaModifier);
    if (key.key() == Qt::Key_Tab && mods == Qt::ControlModifier) return 1;
    // Shift+Tab usually arrives as Backtab, but Tab with Shift is accepted as well.
    if (key.key() == Qt::Key_Backtab && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return -1;
    if (key.key() == Qt::Key_Tab && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return -1;
    if (key.key() == Qt::Key_PageDown && mods == Qt::ControlModifier) return 1;
    if (key.key() == Qt::Key_PageUp && mods == Qt::ControlModifier) return -1;
    return 0;
  }

  void Turn(int step) {
    const int count = strip_->count();
    int index = strip_->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
      // Adding count keeps the result non-negative: from 0 with step -1 and 7 tabs, (0 - 1 + 7) %
      // 7 = 6. Disabled or hidden tabs are skipped; if none qualifies, count steps bring index
      // back to where it started.
      index = (index + step + count) % count;
      if (strip_->isTabEnabled(index) && strip_->isTabVisible(index)) break;
    }
    // This emits currentChanged, and so runs TabStrip1_Click, which swaps the pages.
    strip_->setCurrentIndex(index);
    // The control that had the focus may lie on the page just hidden.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !focus->isVisible()) strip_->setFocus(Qt::TabFocusReason);
  }

  QWidget* dialog_;
  QTabBar* strip_;
};

}  // namespace

Selection2::~Selection2() = default;

// Replaces what the font and colour buttons open; every later choice goes through the new
// choosers.
void Selection2::SetChoosers(std::unique_ptr<Choosers> choosers) { choosers_ = std::move(choosers); }
void Selection2::SetVoiceFactory(scheduler::VoiceFactory makeVoice) { makeVoice_ = std::move(makeVoice); }

// With a host, the host's shared list is returned, so Check1_Click and LoadSettings write straight
// into it; without one, the dialog's own six flags are used.
QStringList& Selection2::VacationFlags() { return host_ ? host_->SharedVacationFlags() : ownVacationFlags_; }
std::array<QString, 12>& Selection2::SpeechCopies() { return host_ ? host_->SpeechTextCopies() : ownSpeechTexts_; }

void Selection2::BuildControls() {
  TabStrip1 = new QTabBar(this);
  for (const char* name : {"Messages", "Mix", "Weekends", "Forms", "Slide Show", "Speeking", "Vacation"})
    TabStrip1->addTab(name);
  TabStrip1->setGeometry(Px(60), Px(60), Px(kWidthTwips - 120), Px(kFrameTopTwips - 120));
  // QTabBar counts from 0 and the pages from 1, so the index is shifted by one.
  connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) { TabStrip1_Click(i + 1); });
  new TabKeys(this, TabStrip1);

  // Pages 1 to 7 share one rectangle, and only the shown one is visible. Frame 0 is the button bar
  // along the bottom.
  for (int i = 1; i <= 7; ++i) {
    FrameList1[i] = new QWidget(this);
    FrameList1[i]->setGeometry(Px(60), Px(kFrameTopTwips), Px(kWidthTwips - 120),
                               Px(kHeightTwips - kFrameTopTwips - kBarHeightTwips - 60));
  }
  FrameList1[0] = new QWidget(this);
  FrameList1[0]->setGeometry(0, Px(kHeightTwips - kBarHeightTwips), Px(kWidthTwips), Px(kBarHeightTwips));

  // Each helper stores the control under its index in the matching array and names it after that
  // index, for example "btn5".
  auto button = [this](int i, const QString& text, QWidget* frame) {
    btn[i] = new QPushButton(text, frame);
    btn[i]->setObjectName(QString("btn%1").arg(i));
    return btn[i];
  };
  // A colour swatch: a blank button that shows its colour as its background and opens the colour
  // chooser when clicked.
  auto swatch = [&](int i, QWidget* frame) {
    QPushButton* b = button(i, "", frame);
    b->setFixedSize(Px(600), Px(300));
    connect(b, &QPushButton::clicked, this, [this, i] { ChooseSwatchColor(i); });
    return b;
  };
  auto list = [this](int i, QWidget* frame) {
    cbo[i] = new QComboBox(frame);
    cbo[i]->setObjectName(QString("cbo%1").arg(i));
    return cbo[i];
  };
  auto check = [this](int i, const QString& text, QWidget* frame) {
    Check[i] = new QCheckBox(text, frame);
    Check[i]->setObjectName(QString("Check%1").arg(i));
    return Check[i];
  };
  // Hidden labels that only hold a font and a sample text, measured for widths and heights; they
  // are never shown.
  auto sample = [this](int i, QWidget* frame) {
    Label[i] = new QLabel("X", frame);
    Label[i]->hide();
    return Label[i];
  };

  // Bar.
  auto* bar = new QHBoxLayout(FrameList1[0]);
  Label[10] = Caption("click when all options are ready >", FrameList1[0]);
  bar->addStretch();
  bar->addWidget(Label[10]);
  bar->addWidget(button(1, "Cancel", FrameList1[0]));
  bar->addWidget(button(0, "Save", FrameList1[0]));
  connect(btn[0], &QPushButton::clicked, this, &Selection2::Save);
  connect(btn[1], &QPushButton::clicked, this, &Selection2::Cancel);

  // Messages.
  {
    QWidget* f = FrameList1[1];
    auto* g = new QGridLayout(f);
    g->addWidget(Caption("Form Color:", f), 0, 0);
    g->addWidget(swatch(2, f), 0, 1);
    g->addWidget(Caption("Message Background Color:", f), 1, 0);
    g->addWidget(swatch(3, f), 1, 1);
    g->addWidget(Caption("Message Text Color:", f), 2, 0);
    g->addWidget(swatch(4, f), 2, 1);
    g->addWidget(button(6, "Font", f), 3, 1);
    connect(btn[6], &QPushButton::clicked, this, &Selection2::ChooseMessageFont);
    g->addWidget(Caption("Number of characters:", f), 0, 2);
    g->addWidget(Caption("horizontal:", f), 1, 2);
    g->addWidget(list(0, f), 1, 3);
    // activated fires only on a user's pick, so the lists that LoadSettings sets from code do not
    // start the width check.
    connect(cbo[0], &QComboBox::activated, this, &Selection2::cbo0_Click);
    g->addWidget(Caption("vertical:", f), 2, 2);
    g->addWidget(Caption("min", f), 2, 3);
    g->addWidget(list(1, f), 2, 4);
    g->addWidget(Caption("max", f), 3, 3);
    g->addWidget(list(6, f), 3, 4);
    g->addWidget(Caption("time color:", f), 4, 0);
    g->addWidget(swatch(10, f), 4, 1);
    g->addWidget(Caption("time font size:", f), 4, 2);
    g->addWidget(list(7, f), 4, 3);
    g->addWidget(Caption("Automaticly close the message after:", f), 5, 0);
    g->addWidget(list(5, f), 5, 1);
    g->addWidget(Caption("minute(s)", f), 5, 2);
    g->addWidget(Caption("Interval between the messages:", f), 6, 0);
    g->addWidget(list(10, f), 6, 1);
    g->addWidget(Caption("second(s)", f), 6, 2);
    g->addWidget(check(3, "Beep Signal:", f), 7, 0);
    g->addWidget(button(5, "Test", f), 7, 3);
    connect(btn[5], &QPushButton::clicked, this, &Selection2::Test_Click);
    // Label 3 carries the message font; labels 9 and 33 copy it for the minimum-line and
    // maximum-line heights.
    for (int i : {3, 9, 33}) sample(i, f);
  }
  // Mix.
  {
    QWidget* f = FrameList1[2];
    auto* g = new QVBoxLayout(f);
    g->addWidget(check(4, "Automaticly delete old records in section Special Day:", f));
    g->addWidget(check(8, "Start Editor with section: Special Day", f));
    g->addWidget(check(1, "Hide Everyday records when use tool 'Callendar':", f));
    g->addWidget(check(2, "Hide Weekly records when use tool 'Callendar':", f));
    g->addWidget(check(6, "One record on one minute:", f));
    // Hidden, but LoadSettings and ReadControls still load and save its value.
    Check[6]->hide();
    g->addStretch();
  }
  // Weekends.
  {
    QWidget* f = FrameList1[3];
    auto* g = new QVBoxLayout(f);
    Label[16] = Caption("Options Weekends;   days with stopd everiday actions:", f);
    g->addWidget(Label[16]);
    for (int i : {2, 3, 4}) g->addWidget(list(i, f));
    g->addStretch();
  }
  // Forms.
  {
    QWidget* f = FrameList1[4];
    auto* g = new QGridLayout(f);
    g->addWidget(Caption("Message in Forms:", f), 0, 0);
    g->addWidget(button(7, "Font", f), 0, 1);
    connect(btn[7], &QPushButton::clicked, this, &Selection2::ChooseFormsFont);
    g->addWidget(Caption("Font for all lists ( max size 16)", f), 1, 0);
    g->addWidget(button(8, "Font", f), 1, 1);
    connect(btn[8], &QPushButton::clicked, this, &Selection2::ChooseListFont);
    Label[26] = Caption("current  lists", f);
    // The caption shows unless a host declines it; Set always shows it.
    if (host_ && !host_->ShowsCurrentListsCaption()) Label[26]->hide();
    g->addWidget(Label[26], 2, 0);
    g->addWidget(Caption("List Font Color:", f), 3, 0);
    g->addWidget(swatch(12, f), 3, 1);
    g->addWidget(Caption("List BackColor:", f), 4, 0);
    g->addWidget(swatch(13, f), 4, 1);
    g->addWidget(Caption("no current  lists", f), 2, 2);
    g->addWidget(Caption("List Font Color:", f), 3, 2);
    g->addWidget(swatch(14, f), 3, 3);
    g->addWidget(Caption("List BackColor:", f), 4, 2);
    g->addWidget(swatch(15, f), 4, 3);
    g->addWidget(check(5, "All Forms max heith:", f), 5, 0);
    for (int i : {7, 8, 20}) sample(i, f);
  }
  // Slide Show.
  {
    QWidget* f = FrameList1[5];
    auto* g = new QGridLayout(f);
    const char* options[] = {"show only message", "show only list", "show message and list"};
    for (int i = 0; i < 3; ++i) {
      // Buttons with the same parent exclude one another, so at most one is checked.
      sshappear[i] = new QRadioButton(options[i], f);
      g->addWidget(sshappear[i], i, 0);
    }
    g->addWidget(Caption("Automaticly close the message after:", f), 3, 0);
    g->addWidget(list(8, f), 3, 1);
    g->addWidget(Caption("minute(s)", f), 3, 2);
    g->addWidget(Caption("Interval between the messages:", f), 4, 0);
    g->addWidget(list(9, f), 4, 1);
    g->addWidget(Caption("seconds", f), 4, 2);
    g->addWidget(swatch(16, f), 5, 0);
    g->addWidget(swatch(17, f), 5, 1);
    g->addWidget(swatch(18, f), 5, 2);
  }
  // Speeking.
  {
    QWidget* f = FrameList1[6];
    auto* g = new QGridLayout(f);
    // Each column caption stands over its own box: hour text, after hour, before minutes, after
    // minutes, before the message.
    const QStringList columns{"Text befor hour:", "Text after hour:", "Text before minutes:", "Text after minutes:",
                              "Text before messages:"};
    const int boxColumns[5] = {0, 2, 3, 5, 6};
    // Builds one speech block starting at grid row `row`: the heading and its speak check, the
    // five column captions, five text boxes with the sample hour and minute between them, the
    // one-minute box, a sample message and a Test button.
    auto group = [&](int row, int first, int label0, int label1, int hourLabel, int minuteLabel, int testBtn,
                     int sampleIndex, int oneMinute, int speakCheck, const QString& heading, const QString& speakText) {
      Label[label0] = Caption(heading, f);
      g->addWidget(Label[label0], row, 0, 1, 3);
      g->addWidget(check(speakCheck, speakText, f), row, 3, 1, 3);
      // Row 0 is the base message block; any other row gives the slide-show block.
      const int group = row == 0 ? 0 : 1;
      for (int c = 0; c < 5; ++c) {
        SpeechColumns[group][c] = Caption(columns[c], f);
        g->addWidget(SpeechColumns[group][c], row + 1, boxColumns[c], Qt::AlignBottom);
      }
      // The first column caption is also reachable as Label[label1].
      Label[label1] = SpeechColumns[group][0];
      for (int i = 0; i < 5; ++i) {
        TS[first + i] = new QLineEdit(f);
        TS[first + i]->setObjectName(QString("TS%1").arg(first + i));
        AtMostAStoredValue(TS[first + i]);
      }
      // Sample hour and minute figures placed between the boxes, showing where the spoken time
      // falls.
      Label[hourLabel] = Caption("10", f);
      Label[minuteLabel] = Caption("35", f);
      g->addWidget(TS[first], row + 2, 0);
      g->addWidget(Label[hourLabel], row + 2, 1);
      g->addWidget(TS[first + 1], row + 2, 2);
      g->addWidget(TS[first + 2], row + 2, 3);
      g->addWidget(Label[minuteLabel], row + 2, 4);
      g->addWidget(TS[first + 3], row + 2, 5);
      g->addWidget(TS[first + 4], row + 2, 6);
      TS[oneMinute] = new QLineEdit(f);
      TS[oneMinute]->setObjectName(QString("TS%1").arg(oneMinute));
      AtMostAStoredValue(TS[oneMinute]);
      g->addWidget(TS[oneMinute], row + 3, 4);
      TSSample[sampleIndex] = new QPlainTextEdit("The message text\n", f);
      TSSample[sampleIndex]->setFixedHeight(Px(500));
      g->addWidget(TSSample[sampleIndex], row + 3, 5, 1, 2);
      g->addWidget(button(testBtn, "Test", f), row + 3, 0);
    };
    // Base block: boxes TS 0 to 4, one-minute box TS 6, Test button btn 9.
    group(0, 0, 43, 39, 37, 38, 9, 0, 6, 0, "BASE MESSAGE", "Speek base messages:");
    // Slide-show block at row 4: boxes TS 7 to 11, one-minute box TS 13, Test button btn 11.
    group(4, 7, 44, 40, 42, 41, 11, 1, 13, 7, "SLIDESHOW MESSAGE", "Speek slideshow messages:");
    connect(btn[9], &QPushButton::clicked, this, &Selection2::SpeakBaseTest);
    connect(btn[11], &QPushButton::clicked, this, &Selection2::SpeakSlideshowTest);
  }
  // Vacation.
  {
    QWidget* f = FrameList1[7];
    auto* g = new QGridLayout(f);
    Check1[0] = new QCheckBox("Enable vacation settings", f);
    g->addWidget(Check1[0], 0, 0, 1, 5);
    Label1 = Caption("Vacation:    Period without checked records", f);
    g->addWidget(Label1, 1, 0, 1, 5);
    for (int b = 0; b < 2; ++b) {
      CboD[b] = new QComboBox(f);
      CboM[b] = new QComboBox(f);
      for (QComboBox* box : {CboD[b], CboM[b]}) {
        // Editable, but typed text is never added to the list as a new item.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
      }
      // Only the day box's text is limited, because its typed text is what gets stored.
      AtMostAStoredValue(CboD[b]->lineEdit());
      g->addWidget(CboD[b], 2, b * 3);
      g->addWidget(CboM[b], 2, b * 3 + 1);
      // A month name typed in any letter case is taken when the user leaves the box, as if picked from
      // the list (the box matches it through its completer), rather than silently lost at "Save".
      CboM[b]->completer()->setCaseSensitivity(Qt::CaseInsensitive);
      connect(CboM[b], &QComboBox::activated, this, [this, b] { CboM_Click(b); });
    }
    const char* groups[] = {"records: 'Everyday'", "records: 'Weeklly'", "records: 'Each Year'", "records: 'Each Month'",
                            "records: 'Last Day of each Month'"};
    for (int k = 1; k <= 5; ++k) {
      Check1[k] = new QCheckBox(groups[k - 1], f);
      g->addWidget(Check1[k], 2 + k, 0, 1, 5);
    }
    // Column 2 stays empty and keeps at least this width for the arrow drawn across it.
    g->setColumnMinimumWidth(2, Px(kArrowRoomTwips));
    // The lines come from VacationArrow, so they follow the boxes' current geometry.
    Line1 = new common::DrawnLines(f, Qt::black, [this] { return VacationArrow(); });
    for (int k = 0; k <= 5; ++k) {
      Check1[k]->setObjectName(QString("Check1_%1").arg(k));
      // toggled also fires on setChecked from code, so LoadSettings and SetVacationControls run
      // Check1_Click too.
      connect(Check1[k], &QCheckBox::toggled, this, [this, k] { Check1_Click(k); });
    }
  }
}

QList<QLine> Selection2::VacationArrow() const {
  // From the start month box to the end day box, across the room between them, at their middle.
  const QRect start = CboM[0]->geometry(), end = CboD[1]->geometry();
  const int y = start.center().y();
  // Both boxes lie in the same page, so their geometries share coordinates; the line stops 4
  // pixels short of each box.
  const QPoint from(start.right() + 4, y), tip(end.left() - 4, y);
  return QList<QLine>{QLine(from, tip)} + common::ArrowHead(from, tip);
}

void Selection2::FillPickLists() {
  cbo[1]->addItems(items::MinLines());
  cbo[0]->addItems(items::CharsPerLine());
  for (int i : {2, 3, 4}) cbo[i]->addItems(items::WeekendNames());
  cbo[5]->addItems(items::CloseMinutes());
  // The close time starts at "0" and the time size (below) at "10". Every other list is cleared at
  // the end until LoadSettings sets it.
  SetListText(cbo[5], "0");
  cbo[6]->addItems(items::MaxLines());
  cbo[7]->addItems(items::TimeSizes());
  SetListText(cbo[7], "10");
  cbo[8]->addItems(items::SlideClose());
  cbo[9]->addItems(items::SlideInterval());
  cbo[10]->addItems(items::MessageInterval());
  // Index -1 leaves the list with no selection and empty text.
  for (int i : {0, 1, 2, 3, 4, 6, 8, 9, 10}) cbo[i]->setCurrentIndex(-1);
}

void Selection2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Loaded only at the first show. Later shows keep the controls as they are, and Cancel reloads
  // them itself.
  if (SettingsLoaded) return;
  LoadSettings();
  SettingsLoaded = true;
}

void Selection2::TabStrip1_Click(int index) {
  if (index == ShownTab) return;
  // The new page is shown before the old one hides, so there is never a moment with no page.
  FrameList1[index]->show();
  FrameList1[ShownTab]->hide();
  ShownTab = index;
}

void Selection2::SetLabelFont(int index, const FontChoice& f) {
  Label[index]->setFont(platform::MakeFont(f.name, f.size, f.bold, f.italic));
}

// The colour is kept as the button's "colour" property; a button that was never set gives an
// invalid colour.
QColor Selection2::SwatchColor(int index) const { return btn[index]->property("colour").value<QColor>(); }

void Selection2::SetSwatchColor(int index, const QColor& color) {
  btn[index]->setProperty("colour", color);
  // name() gives "#rrggbb", which the style sheet takes as the background.
  btn[index]->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

int Selection2::LabelWidth(int index) const {
  // Measured with the label's own font and text, in twips, rounded to a whole number.
  return Twips(scheduler::FontMeasurer(Label[index]->font()).WidthTwips(Label[index]->text()));
}

int Selection2::LabelHeight(int index) const {
  return Twips(scheduler::FontMeasurer(Label[index]->font()).HeightTwips(Label[index]->text()));
}

void Selection2::LoadSettings() {
  const DialogValues v = LoadDialogValues();
  MonthIndex = v.monthIndex;
  for (int i = 0; i < 2; ++i) {
    CboM[i]->clear();
    // The month lists are refilled on each load. A stored index that is not a number gives toInt
    // 0, the first month.
    CboM[i]->addItems(MonthNames());
    CboM[i]->setCurrentIndex(MonthIndex[i].toInt());
  }
  for (int b = 0; b < 2; ++b) {
    CboD[b]->setEditText(v.day[b]);
    // ChosenDay keeps the stored day, so FillVacationDays can keep it if the month has that day.
    ChosenDay[b] = v.day[b];
  }
  // The month indexes are taken back from the boxes before the day lists are built from them.
  ReadMonthIndexes();
  FillVacationDays(0, MonthIndex[0]);
  FillVacationDays(1, MonthIndex[1]);
  VacationFlags() = ChchText(v.vacation).split(',');
  // Each setChecked fires Check1_Click, which writes the same flag into VacationFlags and switches
  // the vacation controls.
  for (int k = 0; k < 6; ++k) Check1[k]->setChecked(v.vacation[k]);
  if (Check1[0]->isChecked()) EnableVacation();
  else DisableVacation();
  SetSwatchColor(2, platform::ColorFromNumber(v.mformc));
  SetSwatchColor(3, platform::ColorFromNumber(v.mbgc));
  SetSwatchColor(4, platform::ColorFromNumber(v.mforec));
  SetLabelFont(3, v.messageFont);
  SetLabelFont(7, v.formsFont);
  Check[3]->setChecked(v.beeps3);
  Check[4]->setChecked(v.oldrec);
  Check[8]->setChecked(v.startspe);
  Check[1]->setChecked(v.hidee);
  Check[2]->setChecked(v.hidew);
  Check[6]->setChecked(v.oneone);
  WeekendDay = v.weekend;
  SetLabelFont(20, v.listFont);
  SetSwatchColor(12, platform::ColorFromNumber(v.lformc));
  SetSwatchColor(13, platform::ColorFromNumber(v.lbgc));
  SetSwatchColor(14, platform::ColorFromNumber(v.lformc2));
  SetSwatchColor(15, platform::ColorFromNumber(v.lbgc2));
  SetListText(cbo[5], v.vclose);
  SetListText(cbo[8], v.vclose2);
  SetListText(cbo[9], v.interval2);
  SetListText(cbo[10], v.interval1);
  // A stored choice out of range is pulled in: 5 selects the third button and -1 the first.
  sshappear[std::clamp(v.vsshappear, 0, 2)]->setChecked(true);
  SetSwatchColor(16, platform::ColorFromNumber(v.fcre));
  SetSwatchColor(17, platform::ColorFromNumber(v.fcac));
  SetSwatchColor(18, platform::ColorFromNumber(v.fced));
  Check[5]->setChecked(v.fsrebig);
  SetSwatchColor(10, platform::ColorFromNumber(v.mtc));
  SetListText(cbo[7], v.mts);
  for (int k = 0; k < 3; ++k) {
    const QString name = WeekdayNameOfNumber(WeekendDay[k]);
    // A day number with no name leaves that list as it was.
    if (!name.isEmpty()) SetListText(cbo[2 + k], name);
  }
  // The derived sample labels take the font of their source labels, so their measurements match
  // it.
  Label[9]->setFont(Label[3]->font());
  Label[8]->setFont(Label[7]->font());
  Label[33]->setFont(Label[3]->font());
  SetListText(cbo[0], v.cboh);
  SetListText(cbo[1], v.cbov);
  SetListText(cbo[6], v.cbov2);
  // Set reads its own speech copies from the file; a host keeps its copies, and the boxes show
  // those.
  if (Standalone()) ownSpeechTexts_ = v.speech;
  const std::array<QString, 12>& speech = SpeechCopies();
  // kSpeechBoxes maps copy i to its box: copy 4 goes to TS 6, and copy 5 to TS 4.
  for (int i = 0; i < 12; ++i) TS[kSpeechBoxes[i]]->setText(ShownSpeechText(i, speech[i]));
  Check[0]->setChecked(v.vsbm);
  Check[7]->setChecked(v.vsssm);
}

void Selection2::SizeSampleLabels() {
  // Empty list text gives toInt 0. The captions must be set before any label is measured.
  const SampleCaptions c =
      SampleCaptionsFor(cbo[0]->currentText().toInt(), cbo[1]->currentText().toInt(), cbo[6]->currentText().toInt());
  Label[3]->setText(c.row);
  Label[7]->setText(c.row);
  Label[8]->setText(c.minLines);
  Label[9]->setText(c.minLines);
  Label[33]->setText(c.maxLines);
}

std::optional<QString> Selection2::BoxTitle() const {
  // Hosted, message boxes carry the program's title; Set's carry none.
  return host_ ? std::optional(host_->ProgramTitle()) : std::nullopt;
}

// Builds the message from the controls as they are now, not from the stored settings, and returns
// whether the file was written.
bool Selection2::WriteTestMessage() {
  const QFont font = Label[3]->font();
  const auto colour = [this](int i) { return QString::number(platform::NumberFromColor(SwatchColor(i))); };
  scheduler::MessageSettings s;
  s.mts = cbo[7]->currentText();
  s.mtc = colour(10);
  s.vclose = cbo[5]->currentText();
  s.mwidth = QString::number(LabelWidth(3));
  s.mformc = colour(2);
  s.mbgc = colour(3);
  s.mforec = colour(4);
  s.mfsize = SizeText(font.pointSizeF());
  s.mfont = font.family();
  s.mbold = TrueFalse(font.bold());
  s.mital = TrueFalse(font.italic());
  return scheduler::WriteMessageFile(
      platform::ProgramFolder(),
      scheduler::MessageLineFields(s, platform::Now().toString("hh:mm"), LabelHeight(9), kTestText));
}

void Selection2::Test_Click() {
  // The sample labels must hold the current captions before their widths are measured.
  SizeSampleLabels();
  // The window would show the message the file held before.
  if (WriteTestMessage()) {
    // m2 starts only after the new file is in place.
    platform::StartProgram("m2");
  } else {
    const QString file = platform::InProgramFolder("m.rdf");
    // Uses errno as the failed write left it to explain why the write failed.
    const QString why = platform::RefusalSentence(file, platform::FileUse::Write, errno);
    platform::MsgBox("The message file could not be written:\n" + file + (why.isEmpty() ? "" : "\n" + why) +
                         "\n\nThe test message is not shown.",
                     BoxTitle());
  }
  // Beeps whether or not the message was shown.
  if (Check[3]->isChecked()) platform::Beep();
}

void Selection2::cbo0_Click() {
  const QString stored = ReadIni("cboh");
  // Nothing to check when the pick matches the stored value or the box is empty.
  if (cbo[0]->currentText() == stored || cbo[0]->currentText().isEmpty()) return;
  SizeSampleLabels();
  const LineLength check = CheckLineLength(LabelWidth(3), LabelWidth(7), ScreenWidth);
  if (check == LineLength::Fits) return;
  platform::MsgBox(check == LineLength::WiderThanDesktop ? kLineWiderThanDesktop : kLineWiderThanForms, BoxTitle());
  // Cleared first, so that if neither value below is in the list, the box is left empty rather
  // than on the refused width.
  cbo[0]->setCurrentIndex(-1);
  SetListText(cbo[0], items::CharsPerLine().contains(stored) ? stored : common::DefaultOf("cboh"));
}

void Selection2::ChooseMessageFont() {
  QFont shown = Label[3]->font();
  for (;;) {
    // PrimeMessageFont is true when the chooser should start from the label's font. After a
    // refusal answered Yes, it is false, and the chooser reopens on the refused font so the user
    // can adjust it.
    if (PrimeMessageFont) shown = Label[3]->font();
    shown = choosers_->ChooseFont(shown, this);
    Label[3]->setFont(shown);
    SizeSampleLabels();
    if (MessageFontFits(LabelWidth(3), ScreenWidth)) {
      // Only a font that fits is copied to the derived labels 9 and 33.
      Label[9]->setFont(Label[3]->font());
      Label[33]->setFont(Label[3]->font());
      PrimeMessageFont = true;
      return;
    }
    const auto answer = platform::MsgBox(kMessageFontTooWide, QString(), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Question);
    // The label goes back to the stored message font on every refusal; No ends the loop with that
    // font.
    SetLabelFont(3, StoredFont("m"));
    PrimeMessageFont = answer != QMessageBox::Yes;
    if (PrimeMessageFont) return;
  }
}

void Selection2::ChooseFormsFont() {
  QFont shown = Label[7]->font();
  for (;;) {
    if (PrimeFormsFont) shown = Label[7]->font();
    shown = choosers_->ChooseFont(shown, this);
    Label[7]->setFont(shown);
    SizeSampleLabels();
    if (FormsFontFits(LabelWidth(7), Standalone())) {
      Label[8]->setFont(Label[7]->font());
      PrimeFormsFont = true;
      return;
    }
    // A host may give its own refusal text; Set uses the common one.
    const QString text = host_ ? host_->FormsFontRefusal() : QString(kFormsFontTooWide);
    const auto answer = platform::MsgBox(text, QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    SetLabelFont(7, StoredFont("m2"));
    PrimeFormsFont = answer != QMessageBox::Yes;
    if (PrimeFormsFont) return;
  }
}

// No size check here: SaveNow caps the list font at kListFontMax.
void Selection2::ChooseListFont() { Label[20]->setFont(choosers_->ChooseFont(Label[20]->font(), this)); }

void Selection2::ChooseSwatchColor(int index) { SetSwatchColor(index, choosers_->ChooseColor(SwatchColor(index), this)); }

void Selection2::ReadMonthIndexes() {
  // Text that is not a month name keeps the previous index, which MonthIndexOf gets as its
  // fallback.
  for (int i = 0; i < 2; ++i) MonthIndex[i] = MonthIndexOf(CboM[i]->currentText(), MonthIndex[i]);
}

void Selection2::FillVacationDays(int box, const QString& monthIndex) {
  const DayBox days = VacationDays(monthIndex, ChosenDay[box]);
  CboD[box]->clear();
  CboD[box]->addItems(days.items);
  // A text missing from the list gives index -1, so nothing is selected while the edit still shows
  // the text.
  CboD[box]->setCurrentIndex(static_cast<int>(days.items.indexOf(days.text)));
  CboD[box]->setEditText(days.text);
  // ChosenDay follows what the box now shows.
  ChosenDay[box] = CboD[box]->currentText();
}

void Selection2::CboM_Click(int i) {
  ReadMonthIndexes();
  // The day typed before the month changed is recorded, so the refilled list keeps it where that
  // month allows.
  ChosenDay[i] = CboD[i]->currentText();
  FillVacationDays(i, MonthIndex[i]);
}

void Selection2::Check1_Click(int k) {
  QStringList& flags = VacationFlags();
  while (flags.size() < 6) flags << "0";
  flags[k] = Check1[k]->isChecked() ? "1" : "0";
  if (Check1[0]->isChecked()) EnableVacation();
  else DisableVacation();
}

void Selection2::SetVacationControls(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(CboD[0]), static_cast<QWidget*>(CboD[1]), static_cast<QWidget*>(CboM[0]),
                     static_cast<QWidget*>(CboM[1]), static_cast<QWidget*>(Label1)})
    w->setEnabled(on);
  for (int k = 1; k <= 5; ++k) Check1[k]->setEnabled(on);
  // This re-fires toggled for box 0 only when the state changes; the nested Check1_Click then sets
  // the same state, which emits nothing, so the recursion stops after one level.
  Check1[0]->setChecked(on);
  Check1[0]->setText(on ? "<< uncheck to Disable vacation settings!" : "<< check to Enable vacation settings!");
}

void Selection2::EnableVacation() { SetVacationControls(true); }
void Selection2::DisableVacation() { SetVacationControls(false); }

void Selection2::SpeakBaseTest() {
  // The previous test's voice is destroyed before the new one is made, so at most one exists at a
  // time.
  TestVoice.reset();
  TestVoice = SpeakTest({{TS[0]->text(), TS[1]->text(), TS[2]->text(), TS[3]->text(), TS[4]->text()},
                         TSSample[0]->toPlainText()},
                        makeVoice_);
  TellVoiceFailure();
}

void Selection2::SpeakSlideshowTest() {
  TestVoice.reset();
  TestVoice = SpeakTest({{TS[7]->text(), TS[8]->text(), TS[9]->text(), TS[10]->text(), TS[11]->text()},
                         TSSample[1]->toPlainText()},
                        makeVoice_);
  TellVoiceFailure();
}

// A test is asked for to hear the voice: each one that could not be heard says why.
void Selection2::TellVoiceFailure() {
  // No voice, or a voice with no failure, means nothing is reported.
  const QString why = TestVoice ? TestVoice->Failure() : QString();
  if (why.isEmpty()) return;
  platform::MsgBox(scheduler::SpeechFailedText(why, "The settings are not changed by this."), BoxTitle(),
                   QMessageBox::Ok, QMessageBox::Warning);
}

DialogValues Selection2::ReadControls() {
  DialogValues v;
  // The month indexes come from the last ReadMonthIndexes, not from the boxes directly.
  v.monthIndex = MonthIndex;
  v.day = {CboD[0]->currentText(), CboD[1]->currentText()};
  for (int k = 0; k < 6; ++k) v.vacation[k] = Check1[k]->isChecked();
  const auto colour = [this](int i) { return platform::NumberFromColor(SwatchColor(i)); };
  v.mformc = colour(2);
  v.mbgc = colour(3);
  v.mforec = colour(4);
  v.messageFont = ChoiceOf(Label[3]->font());
  v.formsFont = ChoiceOf(Label[7]->font());
  v.listFont = ChoiceOf(Label[20]->font());
  v.mwidth = LabelWidth(3);
  v.mheith = LabelHeight(9);
  v.mheith2 = LabelHeight(33);
  v.m2width = LabelWidth(7);
  v.m2heith = LabelHeight(8);
  v.cboh = cbo[0]->currentText();
  v.cbov = cbo[1]->currentText();
  v.cbov2 = cbo[6]->currentText();
  v.beeps3 = Check[3]->isChecked();
  v.oldrec = Check[4]->isChecked();
  v.startspe = Check[8]->isChecked();
  v.hidee = Check[1]->isChecked();
  v.hidew = Check[2]->isChecked();
  v.oneone = Check[6]->isChecked();
  v.lformc = colour(12);
  v.lbgc = colour(13);
  v.lformc2 = colour(14);
  v.lbgc2 = colour(15);
  v.vclose = cbo[5]->currentText();
  v.vclose2 = cbo[8]->currentText();
  v.interval2 = cbo[9]->currentText();
  v.interval1 = cbo[10]->currentText();
  // -1 when no button is checked.
  v.vsshappear = -1;
  for (int i = 0; i < 3; ++i)
    if (sshappear[i]->isChecked()) v.vsshappear = i;
  v.fcre = colour(16);
  v.fcac = colour(17);
  v.fced = colour(18);
  v.fsrebig = Check[5]->isChecked();
  v.mtc = colour(10);
  v.mts = cbo[7]->currentText();
  for (int k = 0; k < 3; ++k) {
    // A name that is not a weekday keeps that WeekendDay entry as it was; the entry is updated in
    // place.
    const int day = WeekdayNumberOfName(cbo[2 + k]->currentText());
    if (day >= 0) WeekendDay[k] = day;
  }
  v.weekend = WeekendDay;
  // The same map as in loading, read back the other way.
  for (int i = 0; i < 12; ++i) v.speech[i] = TS[kSpeechBoxes[i]]->text();
  v.vsbm = Check[0]->isChecked();
  v.vsssm = Check[7]->isChecked();
  return v;
}

void Selection2::Save() {
  // What is chosen while another program keeps the settings file is saved too: the controls are
  // read once the file may be written. A second Save meanwhile adds nothing.
  if (std::exchange(saveAsked_, true)) return;
  settingsWriter_->Run([this] {
    // Cleared before SaveNow, so a failed write leaves Save usable again.
    saveAsked_ = false;
    if (!unloaded_) SaveNow();  // Set ended meanwhile (Esc), writing nothing
  });
}

void Selection2::SaveNow() {
  // Both must run before ReadControls: it measures the labels and copies MonthIndex.
  SizeSampleLabels();
  ReadMonthIndexes();
  DialogValues v = ReadControls();
  // PrepareForSave may change values in v; the lines below put those changes back into the
  // controls.
  PrepareForSave(v);
  // What Save changed shows in the controls it kept.
  if (!v.vacation[0]) Check1[0]->setChecked(false);
  SetListText(cbo[6], v.cbov2);
  // Only a list font above the cap is replaced, by the font v now holds.
  if (Label[20]->font().pointSizeF() > kListFontMax) SetLabelFont(20, v.listFont);
  for (int i = 0; i < 12; ++i) TS[kSpeechBoxes[i]]->setText(StoredText(v.speech[i]));
  {
    const common::SavingSettings saving(
        "Your settings were not saved. They are still in this window: make the file writable and press "
        "\"Save\" again.",
        "Your settings were not saved. They are still in this window: press \"Save\" again in a moment.");
    // Nothing was stored: the dialog stays with the user's choices, to save again or cancel.
    if (!WriteSaved(SaveWrites(v, Standalone() ? common::ediset::kSetSaved : common::ediset::kSettingsSaved)))
      return;
  }
  // The shared copies change only after the write has succeeded.
  SpeechCopies() = v.speech;
  if (Standalone()) {
    QFile::remove(platform::InProgramFolder("2.ini"));
    // Emits Unloaded, which ends Set's event loop.
    Unload();
    return;
  }
  HostAfterSave();
}

void Selection2::HostAfterSave() {
  // The host chooses whether its settings apply before the sweep starts or after it has been
  // started.
  if (!host_->AppliesAfterSweep()) host_->ApplySettings();
  host_->ShowMain();
  hide();
  const QString leftover = platform::InProgramFolder("2.ini");
  if (QFile::exists(leftover)) QFile::remove(leftover);
  // The main window comes back disabled for the sweep.
  host_->SetMainEnabled(false);
  host_->StartProgressSweep();
  if (host_->AppliesAfterSweep()) host_->ApplySettings();
}

void Selection2::Cancel() {
  // A pending Save will end the dialog, so Cancel does nothing meanwhile.
  if (saveAsked_) return;  // the Save under way ends the dialog
  // Discards the edits by reloading the stored values, then rewrites the message file from them.
  LoadSettings();
  WriteTestMessage();
  if (Standalone()) {
    // The same flag keeps a Save and a Cancel from both being queued.
    if (std::exchange(saveAsked_, true)) return;
    settingsWriter_->Run([this] {
      if (unloaded_) return;
      {
        const common::SavingSettings saving("Tavrino was not told that Set was closed without saving.");
        // Tavrino learns through the settings file that Set was closed without saving.
        WriteIni(common::ediset::kKey, common::ediset::kSetCancelled);
      }
      Unload();
    });
    return;
  }
  // Hosted: the edits are already discarded, and the dialog stays made for the next opening.
  host_->ShowMain();
  hide();
}

void Selection2::Unload() {
  // Runs once: Unloaded is emitted a single time even if Esc, Save and a close request all reach
  // it.
  if (unloaded_) return;
  unloaded_ = true;
  hide();
  emit Unloaded();
}

void Selection2::closeEvent(QCloseEvent* event) {
  if (Standalone()) {
    // The close event stays accepted, so the window closes as well.
    Unload();  // a close request ends Set as Esc does, writing nothing
    return;
  }
  // The built-in dialog has no close button; a close request from outside must not leave the
  // host hidden, so it is taken as Cancel.
  event->ignore();
  Cancel();
}

}  // namespace settings
