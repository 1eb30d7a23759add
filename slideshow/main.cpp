// Vistrel: the slide show.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Vistrel", "Slide Show", common::WhenNotSetUp::End);
  return common::RunPlaceholderWindow("   SLIDE SHOW");
}
