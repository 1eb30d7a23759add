// Notebook: the day view.
#include <QApplication>

#include "common/ChangeSignal.h"
#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Notebook", "Reminder", common::WhenNotSetUp::End);
  return common::RunPlaceholderWindow("   REMINDER", [] { common::WriteViewClosed(); });
}
