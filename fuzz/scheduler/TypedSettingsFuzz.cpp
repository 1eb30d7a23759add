// Any values under the settings keys: every typed reader gives the stored value (a number only within
// its key's limits) or the key's first-run default, and what the programs build from them (the message
// line, the spoken texts, the date rules, the settings dialog's values) never carries the missing-value
// marker and always makes a message line that a message window can show.
#include <QDate>
#include <QGuiApplication>
#include <cmath>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "editor/EditorLook.h"
#include "fuzz/FuzzSupport.h"
#include "msgwin/MessageLineReader.h"
#include "scheduler/DueEngine.h"
#include "scheduler/Message.h"
#include "scheduler/Speech.h"
#include "settings/SettingsKeys.h"
#include "slideshow/SlideShow.h"

namespace {

// A measurer that needs no font: ten twips a character, 240 a line.
class FixedMeasurer : public scheduler::TextMeasurer {
 public:
  double WidthTwips(const QString& text) override { return 10.0 * text.size(); }
  double HeightTwips(const QString& text) override { return 240.0 * (text.count('\n') + 1); }
};

void RequireTypedReads(const QString& key) {
  const QString stored = ReadIni(key).trimmed();
  const QString fallback = common::DefaultOf(key);
  fuzz::Require(common::SettingText(key) != "?", "a text setting never gives the marker");
  // A number outside the key's limits would leave a window no one can use: it counts as malformed.
  const common::SettingLimits limits = common::LimitsOf(key);
  bool ok = false;
  const int asInt = stored.toInt(&ok);
  ok = ok && asInt >= limits.lowest && asInt <= limits.highest;
  fuzz::Require(common::SettingInt(key) == (ok ? asInt : fallback.toInt()), "a whole number or the default");
  fuzz::Require(std::isfinite(common::SettingNumber(key)), "a number is finite");
  fuzz::Require(common::SettingColor(key).isValid(), "a colour is valid");
  common::SettingFlag(key);
  common::SettingTrue(key);
}

// The message line built from the settings reads back whole in a message window.
void RequireShowableLine(const scheduler::MessageSettings& m) {
  const QString text = "Call home\r\nnow";
  FixedMeasurer measurer;
  const auto size = scheduler::SizeMessage(text, m, measurer, 11520);
  const QStringList fields = scheduler::MessageLineFields(m, "09:05", size.height, text);
  for (const QString& f : fields) fuzz::Require(f != "?", "no marker in the message line");
  const auto content = msgwin::ReadMessageLine(scheduler::MessageLineBytes(fields));
  fuzz::Require(content.has_value(), "the message line can be shown");
  fuzz::Require(content->message == "Call home\nnow" && content->time == "09:05", "the message reads back");
  fuzz::Require(content->fontName == m.mfont.trimmed(), "the font name reads back");
}

void RequireSpeech(const scheduler::SpeechTexts& t) {
  for (const QString* s : {&t.beforeHour, &t.afterHour, &t.beforeMinutes, &t.afterMinutes, &t.oneMinute, &t.beforeMessage})
    fuzz::Require(*s != "?", "no marker reaches the voice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QGuiApplication* const app = [] {  // fonts need one
    static int argc = 1;
    static char name[] = "typedsettings_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  fuzz::Input in(data, size);
  const auto table = common::DefaultSettings();
  const int first = in.Byte();
  // One value a line, for the keys of the table from the chosen one on; keys beyond stay missing.
  QByteArray file = "[Settings]\r\n";
  const QList<QByteArray> values = in.Rest().split('\n');
  for (qsizetype i = 0; i < values.size() && i < qsizetype(table.size()); ++i)
    file += QByteArray(table[(first + i) % table.size()].key) + "=" + values[i] + "\r\n";
  fuzz::FreshFolder();
  fuzz::WriteFile(SettingsFile, file);

  // Every reader reads the whole file for each key, so only the keys whose value is not the
  // default are put through all the typed readers.
  for (const auto& d : table)
    if (ReadIni(d.key) != d.value) RequireTypedReads(d.key);

  const scheduler::EngineSettings engine = scheduler::ReadEngineSettings();
  RequireShowableLine(engine.message);
  RequireSpeech(engine.speech);
  scheduler::RecordsOfDate(fuzz::FreshOtherFolder(), QDate(2024, 2, 29), engine.dates, scheduler::Source::Action,
                           scheduler::DateUse::Picked);

  const slideshow::SlideSettings slides = slideshow::ReadSlideSettings();
  RequireShowableLine(slides.message);
  RequireSpeech(slides.speech);

  const editor::EditorLook look = editor::ReadEditorLook();
  fuzz::Require(look.messageFont.pointSizeF() > 0 && look.listFont.pointSizeF() > 0, "fonts have a size");

  const settings::DialogValues dialog = settings::LoadDialogValues();
  for (int i = 0; i < 12; ++i)
    fuzz::Require(settings::ShownSpeechText(i, dialog.speech[i]) != "?", "no marker in a speech text box");
  for (const QString* s : {&dialog.cboh, &dialog.cbov, &dialog.cbov2, &dialog.vclose, &dialog.vclose2,
                           &dialog.interval2, &dialog.interval1, &dialog.mts})
    fuzz::Require(*s != "?", "no marker in the dialog's lists");
  return 0;
}
