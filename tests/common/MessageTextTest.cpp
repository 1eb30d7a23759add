// The text box of a message: a message of megabytes on one line shows at once, laying out only what
// is in view, and whatever the box holds in pieces comes back as it went in, whole, selected or
// copied, and after typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>

#include "common/MessageText.h"

using common::MessageText;

namespace {

// Numbered words on one line, as a long pasted text would be, each word found once; `blanks`
// false: one word without end.
QString OneLine(qsizetype characters, bool blanks = true) {
  QString text;
  text.reserve(characters + 8);
  for (int i = 0; text.size() < characters; ++i)
    text += (blanks ? QString("w%1 ") : QString("w%1x")).arg(i, 6, 10, QChar('0'));
  text.truncate(characters);
  return text;
}

// Where the box holds the text's character `offset`: the breaks between pieces count as characters
// in the box. The text holds `offset`'s word once.
int PositionOf(const MessageText& box, const QString& text, qsizetype offset) {
  const qsizetype word = std::max(text.lastIndexOf(' ', offset), text.lastIndexOf('\n', offset)) + 1;
  const QTextCursor found = box.document()->find(text.mid(word, 7));
  return found.isNull() ? -1 : found.selectionStart() + int(offset - word);
}

// Equal texts, else where they part.
testing::AssertionResult Same(const QString& got, const QString& want) {
  if (got == want) return testing::AssertionSuccess();
  qsizetype i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return testing::AssertionFailure() << "lengths " << got.size() << " and " << want.size() << ", first difference at "
                                     << i << ": \"" << got.mid(i - 10, 30).toStdString() << "\" against \""
                                     << want.mid(i - 10, 30).toStdString() << "\"";
}

// Characters of the blocks the box has laid out so far.
qsizetype LaidOut(const MessageText& box) {
  qsizetype characters = 0;
  for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
    if (b.layout() && b.layout()->lineCount() > 0) characters += b.length();
  return characters;
}

void Show(MessageText& box) {
  box.resize(200, 120);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.grab();
}

}  // namespace

TEST(MessageText, GivesBackTheTextItWasGiven) {
  const QString piece = OneLine(MessageText::kLongestPiece);
  const QString pair = QString::fromUtf8("\xF0\x9F\x94\x94");  // one character in two code units
  const QString cases[] = {
      "",
      "Call home",
      "two\nlines\n\nand an empty one\n",
      piece,
      piece + "x",
      OneLine(35000),
      OneLine(35000, false),
      OneLine(MessageText::kLongestPiece - 1, false) + pair + OneLine(20000, false),
      "start\n" + OneLine(25000) + "\r\n" + OneLine(12000) + "\r" + OneLine(11000) + QChar(QChar::ParagraphSeparator) + "end",
      QString(25000, QChar::Nbsp) + QChar(QChar::LineSeparator) + OneLine(25000),
  };
  for (const QString& text : cases) {
    SCOPED_TRACE(("length " + QString::number(text.size())).toStdString());
    QPlainTextEdit plain;
    plain.setPlainText(text);
    MessageText box;
    box.setPlainText(text);
    EXPECT_TRUE(Same(box.toPlainText(), plain.toPlainText())) << "as a box of one piece gives it back";
    EXPECT_TRUE(box.Holds(text));
    EXPECT_FALSE(box.Holds(text + "x"));
    QTest::keyClicks(&box, "x");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_FALSE(box.Holds(text)) << "edited";
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
      EXPECT_LE(b.text().size(), MessageText::kLongestPiece);
    plain.selectAll();
    box.selectAll();
    EXPECT_TRUE(Same(box.selectedText(), plain.textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')));
  }
}

TEST(MessageText, AMessageOfMegabytesOnOneLineShowsOnlyWhatIsInView) {
  const QString text = OneLine(5'000'000);
  MessageText box;
  box.setPlainText(text);
  Show(box);
  EXPECT_LE(LaidOut(box), 4 * MessageText::kLongestPiece);
  box.moveCursor(QTextCursor::End);
  box.grab();
  EXPECT_LE(LaidOut(box), 8 * MessageText::kLongestPiece) << "the end, and nothing between";
  EXPECT_TRUE(Same(box.toPlainText(), text));
}

// Megabytes go in by parts with the event loop turning between them, so a window answers (a close
// above all) while they go in; whatever reads the text gets it whole at any moment.
TEST(MessageText, MegabytesGoInByPartsWhileTheEventLoopTurns) {
  const QString text = "start\n" + OneLine(21'000'000);
  MessageText box;
  box.setPlainText(text);
  EXPECT_FALSE(box.Loaded());
  EXPECT_LT(box.document()->characterCount(), 2 * MessageText::kFirstPart) << "what is seen at once";
  EXPECT_TRUE(box.Holds(text));
  bool turnedWhileLoading = false;
  QTimer::singleShot(0, [&] { turnedWhileLoading = !box.Loaded(); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return box.Loaded(); }, 60000));
  EXPECT_TRUE(turnedWhileLoading);
  EXPECT_TRUE(box.Holds(text));
  EXPECT_TRUE(Same(box.toPlainText(), text));

  box.setPlainText(text);
  EXPECT_TRUE(Same(box.toPlainText(), text)) << "read before it is all in";
  EXPECT_TRUE(box.Loaded());
}

TEST(MessageText, ASelectionAcrossPiecesIsCopiedAsItStands) {
  const QString text = "first\n" + OneLine(3 * MessageText::kLongestPiece) + "\nlast";
  MessageText box;
  box.setPlainText(text);
  ASSERT_GT(box.document()->blockCount(), 3) << "the long line is held in pieces";
  const qsizetype piece = MessageText::kLongestPiece;
  for (const auto& [from, to] : {std::pair<qsizetype, qsizetype>{8, 40}, {piece - 20, piece + 30}, {8, 3 * piece - 5}}) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(PositionOf(box, text, from));
    cursor.setPosition(PositionOf(box, text, to), QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    EXPECT_TRUE(Same(box.selectedText(), text.mid(from, to - from)));
    box.copy();
    EXPECT_TRUE(Same(QApplication::clipboard()->text(), text.mid(from, to - from)));
  }
  box.selectAll();
  EXPECT_TRUE(Same(box.selectedText(), text));
  box.copy();
  EXPECT_TRUE(Same(QApplication::clipboard()->text(), text));
}

// Line breaks typed or pasted anywhere in a piece, at its start, inside it or at its end, and
// taken out again.
TEST(MessageText, LineBreaksTypedOrPastedIntoPiecesStayLineBreaks) {
  const QString text = OneLine(2 * MessageText::kLongestPiece + 500);
  for (const int piece : {1, 2}) {
    for (const int into : {0, 7, -1}) {
      SCOPED_TRACE(("piece " + QString::number(piece) + " + " + QString::number(into)).toStdString());
      MessageText box;
      box.setPlainText(text);
      const QTextBlock block = box.document()->findBlockByNumber(piece);
      const qsizetype start = text.indexOf(block.text().left(16));
      const qsizetype at = into < 0 ? start + block.text().size() : start + into;
      QTextCursor cursor = box.textCursor();
      cursor.setPosition(block.position() + (into < 0 ? block.text().size() : into));
      box.setTextCursor(cursor);
      QTest::keyClick(&box, Qt::Key_Return);
      QTest::keyClicks(&box, "ab");
      EXPECT_TRUE(Same(box.toPlainText(), text.left(at) + "\nab" + text.mid(at)));
      for (int i = 0; i < 3; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
      EXPECT_TRUE(Same(box.toPlainText(), text));
      QApplication::clipboard()->setText("x\ny\n");
      box.paste();
      EXPECT_TRUE(Same(box.toPlainText(), text.left(at) + "x\ny\n" + text.mid(at)));
      EXPECT_FALSE(box.isUndoRedoEnabled()) << "an undo would make a break between pieces a line break";
    }
  }
}
