// A message of megabytes for the windows that show one, and how much of it a box has laid out.
#pragma once
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace hugetext {

// Words on one line, without a break, as a pasted text of megabytes may come.
inline QString OneLine(qsizetype characters) {
  QString text = QString("word ").repeated(characters / 5 + 1);
  text.truncate(characters);
  return text;
}

// Characters of the blocks the document has laid out: a box that lays out a message whole holds
// hundreds of megabytes of glyphs for one of tens of megabytes, and takes seconds for each layout.
inline qsizetype LaidOut(const QTextDocument* document) {
  qsizetype characters = 0;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
    if (b.layout() && b.layout()->lineCount() > 0) characters += b.length();
  return characters;
}

// More than any box shows at once, far less than a huge message.
constexpr qsizetype kInView = 100000;

}  // namespace hugetext
