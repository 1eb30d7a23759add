// A due record turned into a message: its size, the window program that shows it, the message line.
#pragma once
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

namespace scheduler {

// The message keys as the caller applied them; fields of the message line are taken unchanged.
struct MessageSettings {
  QString mwidth = "6300", mheith = "1665", mheith2 = "4440";
  QString cbov = "03", cbov2 = "08";
  QString mformc, mbgc, mforec;           // window, background and text colours
  QString mfsize, mfont, mbold, mital;    // message font
  QString vclose = "1";                   // minutes until the window closes itself
  QString mtc, mts;                       // colour and size of the time
  int beeps3 = 0;                         // 1: beep with each message
};

// Measures text as a label sized to its text (no word wrap) would show it, in twips.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual double WidthTwips(const QString& text) = 0;   // the widest line
  virtual double HeightTwips(const QString& text) = 0;  // all lines
  // The widest line where it is narrower than `enough`, else any width from `enough` on: a line of
  // megabytes need not be measured to its end to know that it is wider.
  virtual double WidthTwipsUpTo(const QString& text, double enough) {
    (void)enough;
    return WidthTwips(text);
  }
};

// The real measurer: the message font through QFontMetrics.
class FontMeasurer : public TextMeasurer {
 public:
  explicit FontMeasurer(const QFont& font = QFont()) : font_(font) {}
  void SetFont(const QFont& font) { font_ = font; }
  double WidthTwips(const QString& text) override;
  double HeightTwips(const QString& text) override;
  double WidthTwipsUpTo(const QString& text, double enough) override;

 private:
  QFont font_;
};

struct MessageSize {
  int lines = 0;     // more than cbov2 may stand for any number of lines beyond it
  int height = 0;    // twips, the window height of the message line
  bool big = false;  // "m" (scrolls a long message) instead of "m2" (fitted)
};

// Screen height less this is the tallest message window.
constexpr int kScreenMargin = 855;

MessageSize SizeMessage(const QString& text, const MessageSettings& settings, TextMeasurer& measurer,
                        int screenHeightTwips);

// The window program for a message.
inline QString MessageProgram(bool big) { return big ? "m" : "m2"; }

// The 14 fields: time, its size and colour, minutes, width, height, window, background and text
// colours, font size, name, bold, italic, text.
QStringList MessageLineFields(const MessageSettings& settings, const QString& time, int height,
                              const QString& text);

// The content of "m.rdf": the fields joined by "*%*", then CR LF.
QByteArray MessageLineBytes(const QStringList& fields);

// Replaces "m.rdf" in the folder whole (temporary file renamed over it); false when it could not.
bool WriteMessageFile(const QString& folder, const QStringList& fields);
// The same with the line's bytes; errno says why when it could not.
bool WriteMessageBytes(const QString& folder, const QByteArray& bytes);


}  // namespace scheduler
