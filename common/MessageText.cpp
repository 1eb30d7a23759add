#include "common/MessageText.h"

#include <QKeyEvent>
#include <QHash>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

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

// Whether a paragraph of the text is longer than a piece.
bool HasLongParagraph(QStringView text) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!EndsBlock(text[i])) continue;
    if (i - start > MessageText::kLongestPiece) return true;
    start = i + 1;
  }
  return text.size() - start > MessageText::kLongestPiece;
}

}  // namespace

MessageText::MessageText(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab moves on, as from every other control, rather than typing into the message: a window whose
  // box took it would keep the keyboard from its commands.
  setTabChangesFocus(true);
  loading_.setInterval(0);
  connect(&loading_, &QTimer::timeout, this, [this] { TakeIn(kPartPerTurn); });
}

void MessageText::Load(const QString& whole, qsizetype from, qsizetype length) {
  loading_.stop();
  rest_.clear();
  restAt_ = restEnd_ = 0;
  const QStringView text = QStringView(whole).sliced(from, length);
  pieces_ = HasLongParagraph(text);
  givenHash_ = qHash(text);
  givenSize_ = text.size();
  if (text.size() <= kLongestPiece) {
    setUndoRedoEnabled(true);
    QPlainTextEdit::setPlainText(text.toString());
    givenRevision_ = document()->revision();
    return;
  }
  // Not something to undo, as the base class's own would not be.
  setUndoRedoEnabled(false);
  QPlainTextEdit::setPlainText(QString());
  rest_ = whole;
  restAt_ = from;
  restEnd_ = from + length;
  TakeIn(kFirstPart);
  setTextCursor(QTextCursor(document()));
}

void MessageText::TakeIn(qsizetype part) {
  const QStringView text(rest_);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const qsizetype stop = std::min(restEnd_, restAt_ + part); restAt_ < stop;) {
    // The next line of the text, or the next piece of a paragraph longer than one.
    const qsizetype window = std::min(restEnd_, restAt_ + kLongestPiece + 1);
    qsizetype end = restAt_;
    while (end < window && !EndsBlock(text[end])) ++end;
    if (end < window) {
      cursor.insertText(text.sliced(restAt_, end - restAt_).toString());
      cursor.insertBlock();
      if (text[end] == u'\r' && end + 1 < restEnd_ && text[end + 1] == u'\n') ++end;
      restAt_ = end + 1;
    } else if (window - restAt_ > kLongestPiece) {
      const qsizetype piece = PieceEnd(text.sliced(restAt_, window - restAt_));
      cursor.insertText(text.sliced(restAt_, piece).toString());
      cursor.block().setUserState(kPieceGoesOn);
      cursor.insertBlock();
      restAt_ += piece;
    } else {
      cursor.insertText(text.sliced(restAt_, restEnd_ - restAt_).toString());
      restAt_ = restEnd_;
    }
  }
  cursor.endEditBlock();
  document()->setModified(false);
  givenRevision_ = document()->revision();
  if (!Loaded()) {
    loading_.start();
    return;
  }
  loading_.stop();
  rest_.clear();
  setUndoRedoEnabled(!pieces_);
  givenRevision_ = document()->revision();
}

void MessageText::FinishLoading() {
  if (!Loaded()) TakeIn(restEnd_ - restAt_);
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

QString MessageText::toPlainText() const {
  const_cast<MessageText*>(this)->FinishLoading();
  return WithoutPieceBreaks(QPlainTextEdit::toPlainText(), 0);
}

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
  FinishLoading();
  KeepPieceBreaks([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void MessageText::keyPressEvent(QKeyEvent* event) {
  FinishLoading();  // a key may edit, select all or go to the end
  KeepPieceBreaks([&] { QPlainTextEdit::keyPressEvent(event); });
}

void MessageText::contextMenuEvent(QContextMenuEvent* event) {
  FinishLoading();  // its items select all, paste and delete
  QPlainTextEdit::contextMenuEvent(event);
}

}  // namespace common
