// Editor: entering, importing and exporting the records.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Editor", "Editor", common::WhenNotSetUp::End);
  return common::RunPlaceholderWindow("   EDITOR", [] { WriteIni("ediset", "3"); });
}
