// Tavrino's program-wide values.
#include "scheduler/TavrinoState.h"

int HideOnClose = 0;
QString ActState;
int PauseMinutes = 0;
int PauseCount = 0;
int PickedDayMode = 0;

// Puts each of the five values back to the value it starts with.
void ResetTavrinoState() {
  HideOnClose = 0;
  ActState.clear();
  PauseMinutes = 0;
  PauseCount = 0;
  PickedDayMode = 0;
}
