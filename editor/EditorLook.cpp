// The Editor's display settings read into one value, and the compact and tall layouts.
#include "editor/EditorLook.h"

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
  return look;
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
