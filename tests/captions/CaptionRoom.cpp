/*
 * Collects every visible caption in a window and compares the size its text needs with the room
 * its control leaves for it. CaptionsOf walks the window and all its descendants and hands each
 * widget, by type, to one From function. That function rebuilds the style option the control
 * paints with and asks the style for the text rectangle. Measure then clips that rectangle to the
 * part the ancestors leave on screen and sizes the text with the control's font. CutCaptions turns
 * each caption whose need exceeds its room into one report line.
 */
#include "tests/captions/CaptionRoom.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

namespace captions {
namespace {

// Used as the bounding height, so a wrapped caption is never limited vertically and its full
// height of lines comes back.
constexpr int kTall = 100000;  // a height no wrapped caption reaches

// The part of the widget its ancestors up to the window leave on screen, in its own coordinates.
QRect ShownPart(const QWidget* w, const QWidget* window) {
  // The offset sums the positions up the chain, so each parent's rectangle is moved into the
  // widget's own coordinates. Example: a 60x30 widget at (10,5) in a 50x20 parent gives parent
  // rect (-10,-5,50,20) and r = (0,0,40,15).
  QRect r = w->rect();
  QPoint offset;
  // Stops at the window, so the window's own place on the screen never clips, and at a widget with
  // no parent.
  for (const QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
    offset += p->pos();
    r &= p->parentWidget()->rect().translated(-offset);
  }
  return r;
}

QString Name(const QWidget* w) {
  // Class name, followed by the object name when one is set.
  QString name = w->metaObject()->className();
  if (!w->objectName().isEmpty()) name += " " + w->objectName();
  return name;
}

// One caption drawn into `textRect` with `flags`; wrapped captions take the room's width.
Caption Measure(const QWidget* w, const QWidget* window, const QString& text, const QFont& font,
                const QRect& textRect, int flags) {
  // Whatever the ancestors hide is room the caption does not have.
  const QRect room = textRect & ShownPart(w, window);
  const QFontMetrics fm(font);
  QSize need;
  // Wrapped text is laid out at the room's width to get its height, while one line keeps only the
  // flags that change its size, since alignment does not.
  if (flags & Qt::TextWordWrap)
    need = fm.boundingRect(QRect(0, 0, room.width(), kTall), flags, text).size();
  else
    need = fm.size(flags & (Qt::TextShowMnemonic | Qt::TextExpandTabs), text);
  // A single line is cut only across: its line spacing may overhang a low control without losing ink.
  const bool oneLine = !(flags & Qt::TextWordWrap) && !text.contains('\n');
  // A height of 0 leaves Fits to judge a single line by its width alone.
  if (oneLine) need.setHeight(0);
  return {Name(w), text, need, room.size()};
}

void FromLabel(const QLabel* label, const QWidget* window, std::vector<Caption>& out) {
  const QString text = label->text();
  // Labels showing a pixmap draw no text; empty labels have nothing to measure.
  if (text.isEmpty() || !label->pixmap().isNull()) return;
  QRect r = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  int indent = label->indent();
  // A negative indent on a framed label becomes half the width of an 'x' less the margin.
  if (indent < 0 && label->frameWidth()) indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - label->margin();
  const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  // The indent only narrows the sides the alignment names.
  if (indent > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + indent);
    if (align & Qt::AlignRight) r.setRight(r.right() - indent);
    if (align & Qt::AlignTop) r.setTop(r.top() + indent);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
  }
  // With AutoText, the text counts as rich only when Qt::mightBeRichText says so.
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  // Rich text is laid out as a document with no margin; its plain text goes into the report, and
  // it wraps to the room only when the label wraps.
  if (rich) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    const QRect room = r & ShownPart(label, window);
    if (label->wordWrap()) doc.setTextWidth(room.width());
    out.push_back({Name(label), doc.toPlainText(), doc.size().toSize(), room.size()});
    return;
  }
  int flags = int(align);
  if (label->wordWrap()) flags |= Qt::TextWordWrap;
  // The & counts as a mnemonic marker here only when the label has a buddy.
  if (label->buddy()) flags |= Qt::TextShowMnemonic;
  out.push_back(Measure(label, window, text, label->font(), r, flags));
}

void FromButton(QAbstractButton* button, const QWidget* window, std::vector<Caption>& out) {
  if (button->text().isEmpty()) return;
  // The option is filled as for painting, because checked state, icon and features all change the
  // contents rectangle the style returns.
  QStyleOptionButton opt;
  opt.initFrom(button);
  opt.text = button->text();
  opt.icon = button->icon();
  opt.iconSize = button->iconSize();
  opt.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
  QStyle* style = button->style();
  QRect r;
  // For check and option boxes the contents rectangle already leaves out the indicator.
  if (qobject_cast<QCheckBox*>(button)) {
    r = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
  } else if (qobject_cast<QRadioButton*>(button)) {
    r = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
  } else {
    // Flat, default and menu features change the push button's frame margins in the style.
    if (auto* push = qobject_cast<QPushButton*>(button)) {
      if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
      if (push->autoDefault() || push->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
      if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
      if (push->menu()) opt.features |= QStyleOptionButton::HasMenu;
    }
    r = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    // A button with a menu also loses the width of the menu arrow on the right.
    if (opt.features & QStyleOptionButton::HasMenu)
      r.setRight(r.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button));
  }
  // An icon takes its width plus 4 pixels of spacing from the left.
  if (!opt.icon.isNull()) r.setLeft(r.left() + opt.iconSize.width() + 4);
  out.push_back(Measure(button, window, opt.text, button->font(), r, Qt::TextShowMnemonic));
}

void FromGroupBox(QGroupBox* box, const QWidget* window, std::vector<Caption>& out) {
  if (box->title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(box);
  opt.text = box->title();
  opt.textAlignment = box->alignment();
  // Only the parts the box actually has are requested, so a checkable box's label sits after its
  // check box.
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  opt.lineWidth = 1;
  const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
  // The label's rectangle is sized to the title; only the box itself and its ancestors clip it.
  out.push_back(Measure(box, window, opt.text, box->font(), label & box->rect(), Qt::TextShowMnemonic));
}

void FromTabBar(QTabBar* bar, const QWidget* window, std::vector<Caption>& out) {
  for (int i = 0; i < bar->count(); ++i) {
    // Hidden tabs and tabs without text are skipped.
    if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty()) continue;
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    opt.icon = bar->tabIcon(i);
    opt.iconSize = bar->iconSize();
    opt.shape = bar->shape();
    opt.documentMode = bar->documentMode();
    opt.tabIndex = i;
    // Selection and the buttons on either side of a tab move or narrow its text rectangle.
    if (i == bar->currentIndex()) opt.state |= QStyle::State_Selected;
    if (QWidget* b = bar->tabButton(i, QTabBar::LeftSide)) opt.leftButtonSize = b->size();
    if (QWidget* b = bar->tabButton(i, QTabBar::RightSide)) opt.rightButtonSize = b->size();
    const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
    out.push_back(Measure(bar, window, opt.text, bar->font(), text & bar->rect(), Qt::TextShowMnemonic));
  }
}

void FromHeader(QHeaderView* header, const QWidget* window, std::vector<Caption>& out) {
  const QAbstractItemModel* model = header->model();
  // Only horizontal headers with a model are measured.
  if (!model || header->orientation() != Qt::Horizontal) return;
  for (int i = 0; i < header->count(); ++i) {
    const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    // A column narrowed to its margins is one the window hides on purpose, caption and all.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
    // Hidden, empty and too-narrow sections are skipped before any rectangle is built.
    if (header->isSectionHidden(i) || header->sectionSize(i) <= margins || text.isEmpty()) continue;
    // A font the model gives for the column replaces the header's own font.
    const QVariant font = model->headerData(i, Qt::Horizontal, Qt::FontRole);
    // The section's rectangle uses viewport coordinates, so a scrolled section is placed where it
    // is drawn.
    opt.rect = QRect(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
    opt.text = text;
    opt.section = i;
    QRect r = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
    // A decoration takes a small icon's width plus one header margin from the left.
    if (!model->headerData(i, Qt::Horizontal, Qt::DecorationRole).isNull())
      r.setLeft(r.left() + header->style()->pixelMetric(QStyle::PM_SmallIconSize, &opt, header) +
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header));
    // Clipping to the viewport drops whatever part of a section is scrolled out of view.
    r &= header->viewport()->geometry();
    out.push_back(Measure(header, window, text, font.isValid() ? font.value<QFont>() : header->font(), r, 0));
  }
}

// A drop-down list shows any of its entries in its box; each must fit there.
void FromComboBox(QComboBox* combo, const QWidget* window, std::vector<Caption>& out) {
  // Editable boxes are left out here.
  if (combo->isEditable()) return;
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = false;
  opt.frame = combo->hasFrame();
  opt.subControls = QStyle::SC_All;
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
  for (int i = 0; i < combo->count(); ++i) {
    const QString text = combo->itemText(i);
    if (text.isEmpty()) continue;
    // Each entry gets the edit field less one pixel on each side, with an icon taking its width
    // plus 4 more.
    QRect r = field.adjusted(1, 0, -1, 0);
    if (!combo->itemIcon(i).isNull()) r.setLeft(r.left() + combo->iconSize().width() + 4);
    out.push_back(Measure(combo, window, text, combo->font(), r, 0));
  }
}

// The suite's own flat button: its caption wraps within the whole button.
void FromCaptionProperty(QWidget* w, const QWidget* window, std::vector<Caption>& out) {
  const QString text = w->property("Caption").toString();
  if (text.isEmpty()) return;
  // The whole widget is the room: centred, from the top, wrapped, with mnemonics.
  out.push_back(Measure(w, window, text, w->font(), w->rect(),
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic));
}

}  // namespace

std::vector<Caption> CaptionsOf(QWidget* window) {
  std::vector<Caption> out;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The window itself is checked first, so a caption on the window counts too.
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    // Hidden widgets and widgets clipped away entirely show no caption.
    if (!w->isVisible() || ShownPart(w, window).isEmpty()) continue;
    if (w->window() != window) continue;  // a window of its own is checked as such
    // The order matters, since check and option boxes are also QAbstractButton, and the Caption
    // property is only consulted for widgets none of the known types matched.
    if (auto* label = qobject_cast<QLabel*>(w)) FromLabel(label, window, out);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) FromButton(button, window, out);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) FromGroupBox(box, window, out);
    else if (auto* bar = qobject_cast<QTabBar*>(w)) FromTabBar(bar, window, out);
    else if (auto* header = qobject_cast<QHeaderView*>(w)) FromHeader(header, window, out);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) FromComboBox(combo, window, out);
    else if (w->metaObject()->indexOfProperty("Caption") >= 0) FromCaptionProperty(w, window, out);
  }
  return out;
}

// Each line ends with a newline, and the report stays empty when every caption fits.
QString CutCaptions(QWidget* window) {
  QString report;
  for (const Caption& c : CaptionsOf(window))
    if (!c.Fits())
      report += QString("%1 '%2' needs %3x%4, has %5x%6\n")
                    .arg(c.control, c.text)
                    .arg(c.need.width())
                    .arg(c.need.height())
                    .arg(c.room.width())
                    .arg(c.room.height());
  return report;
}

}  // namespace captions
