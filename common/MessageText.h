// The text box of a message, of any length: a message box of the main windows, the Editor's
// message and the long message window.
#pragma once
#include <QPlainTextEdit>
#include <functional>

namespace common {

// A paragraph is laid out whole whenever it is shown, so a message of megabytes on one line would
// keep a box busy for seconds and hold hundreds of megabytes of glyphs. The box holds a paragraph
// longer than kLongestPiece in pieces of its own, each a line of the box, and lays out only the
// pieces in view; the text it gives back, whole or selected, is the text it was given, and a line
// break typed into it or taken out of it counts as such. Undo is off while the box holds pieces: it
// would bring back the break between two pieces as a line break.
class MessageText : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr qsizetype kLongestPiece = 10000;

  explicit MessageText(QWidget* parent = nullptr);

  // They hide the base class's own, which know nothing of the pieces. Line breaks may come as
  // "\n" or "\r\n"; a view of a huge text goes in without a copy of it on the way.
  void setPlainText(const QString& text) { setPlainText(QStringView(text)); }
  void setPlainText(QStringView text);
  QString toPlainText() const;

  // The selection, line breaks as "\n".
  QString selectedText() const;

  // Whether the box shows this text as it was given and not edited since: a window that sets its
  // box again and again (at each minute, each slide) compares without a copy of megabytes.
  bool Holds(QStringView text) const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // `raw` is the document's text from position `from` on; the same without the breaks between pieces.
  QString WithoutPieceBreaks(const QString& raw, int from) const;
  // Runs an edit that may split a block: the break between pieces that ended the block ends its
  // last part, not its first.
  void KeepPieceBreaks(const std::function<void()>& edit);

  bool pieces_ = false;  // whether any paragraph was cut
  // What was given, while the document's revision is still givenRevision_.
  size_t givenHash_ = 0;
  qsizetype givenSize_ = -1;
  int givenRevision_ = -1;
  int editing_ = 0;      // depth of KeepPieceBreaks
};

}  // namespace common
