/*
 * Gathers the display keys into one ViewLook through common's typed readers. fsrebig, chch and the
 * twelve speech texts are read as raw text, and chch is split but not checked.
 */
#include "settings/ViewLook.h"

#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "settings/SettingsHost.h"

namespace settings {

ViewLook ReadViewLook() {
  ViewLook look;
  look.messageWidth = common::SettingInt("m2width");
  look.messageFont = common::SettingFont("m2font", "m2fsize", "m2bold", "m2ital");
  look.messageBack = common::SettingColor("lbgc");
  look.messageText = common::SettingColor("lformc");
  look.listFont = common::SettingFont("lfont", "lfsize", "lbold", "lital");
  look.windowBack = common::SettingColor("fced");
  look.tall = ReadIni("fsrebig") == "1";
  look.vacationFlags = ReadIni("chch").split(',');
  // Index i holds the value of the i-th key that SpeechTextKeys lists.
  for (int i = 0; i < 12; ++i) look.speechTexts[i] = ReadIni(SpeechTextKeys()[i]);
  return look;
}

}  // namespace settings
