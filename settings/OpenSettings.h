// The settings dialog as a viewer's main window opens it, and the progress sweep that follows a
// save: shared by Editor, Calmoro and Notebook.
#pragma once
#include "settings/SettingsHost.h"

class QProgressBar;
class QTimer;
class QWidget;

namespace settings {

class Selection2;

// Deletes the dialog with the form.
void DeleteWith(QWidget* dialog, QWidget* form);

// A dialog that stands in for the host's main window `form`, which hides while it is open: made at
// first use and kept in `dialog`. It is made without an owner, as Set's own is: a window owned by a
// hidden one is one that window managers (Mutter) fall over when the boxes and choosers it opens
// close. It goes with the form all the same.
template <class Dialog>
void OpenHosted(Dialog*& dialog, QWidget* form, SettingsHost* host) {
  if (!dialog) {
    dialog = new Dialog(host, nullptr);
    DeleteWith(dialog, form);
  }
  dialog->show();
  host->HideMain();
}

// The "GENERAL" settings dialog, hosted so.
void OpenSettings(Selection2*& dialog, QWidget* form, SettingsHost* host);

// prog1: the hidden, textless bar of the progress sweep, 240 twips high below the message box.
QProgressBar* MakeSweepBar(QWidget* form, int left, int width);

// One tick of Tp: the bar grows by one; at 100 it goes back to 0 and hides, the sweep stops and
// the form takes input again.
void SweepProgress(QWidget* form, QProgressBar* prog1, QTimer* Tp);

}  // namespace settings
