/*
 * Maps the Windows family names the forms use to installed families through Qt's substitution
 * table, and carries a font through the chooser. AsInstalled opens the chooser on the family the
 * font really renders in, and ChooseFont puts back the stored fractional size and, through
 * KeepingName, the stored name when the user changed neither.
 */
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>

namespace platform {

namespace {

// Left to fontconfig these names fall to a wider face and cut the captions sized for them.
struct Mapping {
  const char* windowsFamily;
  const char* installedFamily;
};
constexpr Mapping kMappings[] = {
    {"MS Sans Serif", kSansFamily},   {"Microsoft Sans Serif", kSansFamily}, {"Tahoma", kSansFamily},
    {"Arial", kSansFamily},           {"Times New Roman", kSerifFamily},     {"Courier New", kMonoFamily},
};

}  // namespace

QFont DesignFont() {
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  return font;
}

QFont AsInstalled(const QFont& font) {
  QFont installed = font;
  installed.setFamilies({QFontInfo(font).family()});
  return installed;
}

QFont KeepingName(const QFont& chosen, const QFont& initial) {
  // QFontInfo(initial).family() is the family initial renders in, such as Liberation Sans for MS
  // Sans Serif once UseDesignFonts ran; a chosen family equal to it in any case gets initial's
  // name back.
  if (chosen.family().compare(QFontInfo(initial).family(), Qt::CaseInsensitive) != 0) return chosen;
  QFont kept = chosen;
  kept.setFamilies({initial.family()});
  return kept;
}

QFont ChooseFont(const QFont& initial, QWidget* parent) {
  QFontDialog chooser(AsInstalled(initial), parent);
  const int shownSize = chooser.currentFont().pointSize();
  bool sizeMoved = false;
  QObject::connect(&chooser, &QFontDialog::currentFontChanged,
                   [&](const QFont& font) { sizeMoved = sizeMoved || font.pointSize() != shownSize; });
  if (chooser.exec() != QDialog::Accepted) return initial;
  QFont chosen = chooser.selectedFont();
  // shownSize is the chooser's whole-point view of initial, so 8.25 shows as 8; a size never moved
  // and still 8 gets 8.25 back. A font sized in pixels has pointSizeF -1 and keeps the chooser's
  // size.
  if (!sizeMoved && chosen.pointSize() == shownSize && initial.pointSizeF() > 0)
    chosen.setPointSizeF(initial.pointSizeF());
  return KeepingName(chosen, initial);
}

void UseDesignFonts() {
  for (const Mapping& m : kMappings) {
    // Removing first leaves a single substitute per name, so a second call does not add to the
    // list.
    QFont::removeSubstitutions(m.windowsFamily);
    QFont::insertSubstitution(m.windowsFamily, m.installedFamily);
  }
  QApplication::setFont(DesignFont());
}

}  // namespace platform
