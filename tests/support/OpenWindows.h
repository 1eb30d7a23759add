// Notebook's main window opened as at a real start: loaded, shown with its calendar, activated, the
// clock ticked and the start-up load done.
#pragma once
#include <memory>

#include "dayview/frmMain.h"

namespace support {

inline std::shared_ptr<notebook::frmMain> OpenNotebook() {
  auto f = std::make_shared<notebook::frmMain>();
  f->Form_Load();
  f->ShowBoth();
  f->Form_Activate();
  f->Timer1_Tick();
  f->Timer2_Tick();
  return f;
}

}  // namespace support
