// The text box of a message, of any length: a message box of the main windows, the Editor's
// message and the long message window.
#pragma once
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

namespace common {

// A paragraph is laid out whole whenever it is shown, so a message of megabytes on one line would
// keep a box busy for seconds and hold hundreds of megabytes of glyphs. The box holds a paragraph
// longer than kLongestPiece in pieces of its own, each a line of the box, and lays out only the
// pieces in view. A long text goes in by parts: what is seen at once, the rest a part at each turn of
// the event loop, so that the window keeps answering (a close above all) while megabytes go in;
// whatever reads or edits the whole takes the rest first. The text it gives back, whole or
// selected, is the text it was given, and a line break typed into it or taken out of it counts as
// such. Undo is off while the box holds pieces: it would bring back the break between two pieces as
// a line break.
class MessageText : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr qsizetype kLongestPiece = 10000;

  explicit MessageText(QWidget* parent = nullptr);

  static constexpr qsizetype kFirstPart = 4 * kLongestPiece;
  static constexpr qsizetype kPartPerTurn = 100 * kLongestPiece;

  // They hide the base class's own, which know nothing of the pieces. Line breaks may come as
  // "\n" or "\r\n".
  void setPlainText(const QString& text) { Load(text, 0, text.size()); }
  void setPlainText(QStringView text) { Load(text.toString(), 0, text.size()); }
  // `part` lies in `whole`, which the box keeps (not a copy of it) while it takes the text in.
  void setPlainText(const QString& whole, QStringView part) { Load(whole, part.data() - whole.data(), part.size()); }
  QString toPlainText() const;

  // Whether the whole text is in; FinishLoading takes the rest at once.
  bool Loaded() const { return restAt_ >= restEnd_; }
  void FinishLoading();

  // The selection, line breaks as "\n".
  QString selectedText() const;

  // Whether the box shows this text as it was given and not edited since: a window that sets its
  // box again and again (at each minute, each slide) compares without a copy of megabytes.
  bool Holds(QStringView text) const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Load(const QString& whole, qsizetype from, qsizetype length);
  // Takes in the text from restAt_ on, paragraph by paragraph and piece by piece, at least `part`
  // characters of it if it has them.
  void TakeIn(qsizetype part);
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
  // The text still to go in: rest_ from restAt_ to restEnd_.
  QString rest_;
  qsizetype restAt_ = 0, restEnd_ = 0;
  QTimer loading_;
};

}  // namespace common
