#include "common/MessageText.h"

#include <QKeyEvent>
#include <QHash>
#include <QMimeData>
#include <QTextBlock>
#include <utility>

namespace common {
namespace {

// User state of a block whose end is a break between pieces, not a line break. A block is the
// text before its separator, and so is its state: when two blocks join, the state of the later one
// stays, with the separator that still ends the joined block.
constexpr int kPieceGoesOn = 1;

// The characters that end a block when plain text goes into a document (a CR LF pair is one).
bool EndsBlock(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Where the first piece of a long paragraph ends: after the last blank of its second half, so that
// it ends as a wrapped line would; else at the longest piece, never inside a pair of surrogates.
qsizetype PieceEnd(QStringView paragraph) {
  const qsizetype longest = MessageText::kLongestPiece;
  for (qsizetype i = longest - 1; i > longest / 2; --i)
    if (paragraph[i] == u' ' || paragraph[i] == u'\t') return i + 1;
  return paragraph[longest - 1].isHighSurrogate() && paragraph[longest].isLowSurrogate() ? longest - 1 : longest;
}

// Calls `paragraph` with each stretch of the text between the characters that end a block, in order,
// until it returns false.
void ForEachParagraph(QStringView text, const std::function<bool(QStringView)>& paragraph) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!EndsBlock(text[i])) continue;
    if (!paragraph(text.sliced(start, i - start))) return;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  paragraph(text.sliced(start));
}

}  // namespace

MessageText::MessageText(QWidget* parent) : QPlainTextEdit(parent) {}

void MessageText::setPlainText(QStringView text) {
  pieces_ = false;
  ForEachParagraph(text, [this](QStringView paragraph) { return !(pieces_ = paragraph.size() > kLongestPiece); });
  givenHash_ = qHash(text);
  givenSize_ = text.size();
  if (text.size() <= kLongestPiece) {
    setUndoRedoEnabled(true);
    QPlainTextEdit::setPlainText(text.toString());
    givenRevision_ = document()->revision();
    return;
  }
  // Paragraph by paragraph, as the document itself would take the text, and piece by piece; not
  // something to undo.
  setUndoRedoEnabled(false);
  QPlainTextEdit::setPlainText(QString());
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  bool first = true;
  ForEachParagraph(text, [&](QStringView rest) {
    if (!std::exchange(first, false)) cursor.insertBlock();
    while (rest.size() > kLongestPiece) {
      const qsizetype end = PieceEnd(rest);
      cursor.insertText(rest.first(end).toString());
      cursor.block().setUserState(kPieceGoesOn);
      cursor.insertBlock();
      rest = rest.sliced(end);
    }
    cursor.insertText(rest.toString());
    return true;
  });
  cursor.endEditBlock();
  setUndoRedoEnabled(!pieces_);
  document()->setModified(false);
  setTextCursor(QTextCursor(document()));
  givenRevision_ = document()->revision();
}

QString MessageText::WithoutPieceBreaks(const QString& raw, int from) const {
  if (!pieces_) return raw;
  QString text;
  qsizetype copied = 0;
  for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
    const qsizetype breakAt = b.position() + b.length() - 1 - from;
    if (breakAt >= raw.size()) break;
    if (b.userState() != kPieceGoesOn || breakAt < 0) continue;
    if (copied == 0) text.reserve(raw.size());
    text.append(QStringView(raw).sliced(copied, breakAt - copied));
    copied = breakAt + 1;
  }
  if (copied == 0) return raw;
  return text.append(QStringView(raw).sliced(copied));
}

QString MessageText::toPlainText() const { return WithoutPieceBreaks(QPlainTextEdit::toPlainText(), 0); }

bool MessageText::Holds(QStringView text) const {
  return document()->revision() == givenRevision_ && text.size() == givenSize_ && qHash(text) == givenHash_;
}

QString MessageText::selectedText() const {
  const QTextCursor cursor = textCursor();
  return WithoutPieceBreaks(cursor.selectedText(), cursor.selectionStart()).replace(QChar::ParagraphSeparator, u'\n');
}

QMimeData* MessageText::createMimeDataFromSelection() const {
  if (!pieces_) return QPlainTextEdit::createMimeDataFromSelection();
  auto* data = new QMimeData;
  data->setText(selectedText());
  return data;
}

void MessageText::KeepPieceBreaks(const std::function<void()>& edit) {
  int at = -1, added = 0;
  const auto change = connect(document(), &QTextDocument::contentsChange, this, [&](int position, int, int count) {
    if (count == 0) return;
    at = position;
    added = count;
  });
  ++editing_;
  edit();
  --editing_;
  disconnect(change);
  if (!pieces_ || editing_ > 0 || at < 0) return;
  // The document splits a block by keeping its state in the first part.
  QTextBlock first = document()->findBlock(at), last = document()->findBlock(at + added);
  if (first == last || first.userState() != kPieceGoesOn) return;
  first.setUserState(-1);
  last.setUserState(kPieceGoesOn);
}

void MessageText::insertFromMimeData(const QMimeData* source) {
  KeepPieceBreaks([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void MessageText::keyPressEvent(QKeyEvent* event) {
  KeepPieceBreaks([&] { QPlainTextEdit::keyPressEvent(event); });
}

}  // namespace common
