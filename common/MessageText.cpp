#include "common/MessageText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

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

// Where a piece of a long paragraph that starts at `from` ends: after the last blank of its second
// half, so that it ends as a wrapped line would; else at the longest piece, never inside a pair of
// surrogates.
qsizetype PieceEnd(const QString& text, qsizetype from) {
  const qsizetype longest = from + MessageText::kLongestPiece;
  for (qsizetype i = longest - 1; i > from + MessageText::kLongestPiece / 2; --i)
    if (text[i] == u' ' || text[i] == u'\t') return i + 1;
  return text[longest - 1].isHighSurrogate() && text[longest].isLowSurrogate() ? longest - 1 : longest;
}

}  // namespace

MessageText::MessageText(QWidget* parent) : QPlainTextEdit(parent) {}

void MessageText::setPlainText(const QString& text) {
  // The blocks the document will make of the text, numbered from 0, and those that end a piece.
  QString cut;
  QList<int> pieceEnds;
  int block = 0;
  qsizetype done = 0, paragraph = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !EndsBlock(text[i])) continue;
    for (qsizetype from = paragraph; i - from > kLongestPiece;) {
      const qsizetype to = PieceEnd(text, from);
      if (pieceEnds.isEmpty()) cut.reserve(text.size() + text.size() / (kLongestPiece / 2) + 1);
      cut.append(QStringView(text).sliced(done, to - done)).append(u'\n');
      done = from = to;
      pieceEnds.append(block++);
    }
    if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    paragraph = i + 1;
    ++block;
  }
  pieces_ = !pieceEnds.isEmpty();
  setUndoRedoEnabled(!pieces_);
  if (!pieces_) {
    QPlainTextEdit::setPlainText(text);
    return;
  }
  cut.append(QStringView(text).sliced(done));
  QPlainTextEdit::setPlainText(cut);
  if (document()->blockCount() != block) {  // blocks made by rules this box does not know: the text whole
    pieces_ = false;
    setUndoRedoEnabled(true);
    QPlainTextEdit::setPlainText(text);
    return;
  }
  int n = 0;
  auto next = pieceEnds.cbegin();
  for (QTextBlock b = document()->begin(); b.isValid() && next != pieceEnds.cend(); b = b.next(), ++n) {
    if (n != *next) continue;
    b.setUserState(kPieceGoesOn);
    ++next;
  }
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
