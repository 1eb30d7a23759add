// Calmoro: the month view.
#include <QApplication>

#include "common/ChangeSignal.h"
#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Calmoro", "Calmoro", common::WhenNotSetUp::End);
  return common::RunPlaceholderWindow("", [] { common::WriteViewClosed(); });
}
