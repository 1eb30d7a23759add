// The Editor's display settings read into one value, and the compact and tall layouts.
#include "editor/EditorLook.h"

#include <cmath>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "editor/RecordEntry.h"

namespace editor {
namespace {

// The minutes of a quick-offset key; a value that is no whole number would give a button that
// cannot be read back, so it takes the first-run default.
QString OffsetMinutes(const QString& key) {
  const QString value = ReadIni(key).trimmed();
  bool ok = false;
  value.toInt(&ok);
  return ok ? value : common::DefaultOf(key);
}

}  // namespace

EditorLook ReadEditorLook() {
  EditorLook look{settings::ReadViewLook()};
  for (int i = 0; i < 4; ++i)
    look.offsetCaptions[i] = QuickOffsetCaption(OffsetMinutes("vcbut" + QString::number(i + 1)));
  look.panelText = ReadableTextOn(look.windowBack);
  return look;
}

QColor ReadableTextOn(const QColor& back) {
  auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const double luminance =
      0.2126 * linear(back.redF()) + 0.7152 * linear(back.greenF()) + 0.0722 * linear(back.blueF());
  // Contrast with white (1.05 / (L + 0.05)) against contrast with black ((L + 0.05) / 0.05).
  return 1.05 / (luminance + 0.05) >= (luminance + 0.05) / 0.05 ? QColor(Qt::white) : QColor(Qt::black);
}

EditorLayout LayoutFor(bool tall, int screenHeightTwips) {
  EditorLayout layout;
  if (!tall) {
    layout.windowHeight = 7600;
    layout.listHeight = 3255;
    layout.shapeHeight = 6375;
    layout.roundedShape = true;
    layout.btnTop = 6240;
    layout.btnnTop = 6340;
    return layout;
  }
  layout.keepTop = false;
  layout.windowTop = 0;
  layout.windowHeight = screenHeightTwips - 600;
  layout.listHeight = layout.windowHeight - (kListTop + 855 + 150);
  layout.shapeHeight = layout.windowHeight - 1280;
  layout.btnTop = kListTop + layout.listHeight;
  layout.btnnTop = layout.btnTop + 100;
  return layout;
}

int CentredLeft(int windowWidth, int boxWidth) { return (windowWidth - boxWidth) / 2; }

}  // namespace editor
