// What the two windows with a timeline (Tavrino's Actions window, Notebook's main window) take alike
// from the settings file: the look of their boxes and lists, the tall or compact layout, the saved
// positions, and the main menu behind their "Menu" button.
#pragma once
#include <QString>

class SettingsChanges;

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
namespace common { class MessageText; }
class QTreeWidget;
class QWidget;

namespace dayview {

// The window's controls by the roles the settings give them.
struct TimelineControls {
  QWidget* window = nullptr;
  common::MessageText* dueBox = nullptr;     // Text(0)
  common::MessageText* paneBox = nullptr;    // Text(1)
  QLabel* dueTime = nullptr;        // Label(13), coloured as Text(0)
  QLabel* paneTime = nullptr;       // Label(14), coloured as Text(1)
  QTreeWidget* timeline = nullptr;  // List(1)
  QTreeWidget* day = nullptr;       // List(2)
  QFrame* shape = nullptr;          // Shape1
  QWidget* addEdit = nullptr;       // btn(0)
  QWidget* okey = nullptr;          // btn(1)
  QLabel* count = nullptr;          // Label(11)
  QLabel* paneCount = nullptr;      // Label(12)
  QCheckBox* check = nullptr;       // the column box
};

// The message boxes' width and font (m2...), the colours of boxes, time labels and lists (lbgc,
// lformc, lbgc2, lformc2), the lists' font (l...) and the window colour (fcre). Heights stay.
void ApplyTimelineLook(const TimelineControls& c);

// The tall layout ("fsrebig" "1") or the compact one, and the message boxes centred.
void ApplyTimelineLayout(const TimelineControls& c);

// lpo, tpo of the window and lpo2, tpo2 of its calendar window, in twips.
void AddTimelinePositions(SettingsChanges& changes, const QWidget* window, const QWidget* calendar);

// The main menu's items, by the names the window gives them; the window inherits them.
struct MainMenu {
  QMenu* mnuMenu = nullptr;
  QAction* mnuActivate = nullptr;
  QAction* mnuSett = nullptr;
  QAction* mnuAbout = nullptr;
  QAction* mnuHelp = nullptr;
  QAction* mnuExit = nullptr;
};

// "Activate when Windows start" (switching the autostart entry runName), "Settings", "About", "Help"
// and, after a separator, "Exit"; the key hints stand after helpBlanks and exitBlanks blanks. The
// autostart, About and Help items are wired here; "Settings" and "Exit" are the window's.
MainMenu BuildMainMenu(QWidget* owner, const QString& runName, int helpBlanks, int exitBlanks);

}  // namespace dayview
