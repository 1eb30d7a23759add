// The settings dialog as a viewer's main window opens it, and the progress sweep that follows a
// save: shared by Editor, Calmoro and Notebook.
#pragma once

class QProgressBar;
class QTimer;
class QWidget;

namespace settings {

class Selection2;
class SettingsHost;

// The "GENERAL" settings dialog: made at first use and kept in `dialog`; the host hides while it is
// open.
void OpenSettings(Selection2*& dialog, QWidget* form, SettingsHost* host);

// prog1: the hidden, textless bar of the progress sweep, 240 twips high below the message box.
QProgressBar* MakeSweepBar(QWidget* form, int left, int width);

// One tick of Tp: the bar grows by one; at 100 it goes back to 0 and hides, the sweep stops and
// the form takes input again.
void SweepProgress(QWidget* form, QProgressBar* prog1, QTimer* Tp);

}  // namespace settings
