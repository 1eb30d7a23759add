// What a program that builds in the settings dialog offers it: Editor, Calmoro and Notebook.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace settings {

// The twelve speech texts in the order a host keeps its copies of them.
inline const std::array<QString, 12>& SpeechTextKeys() {
  static const std::array<QString, 12> keys = {"textbh",   "textah",   "textbmi", "textami",
                                               "onemins",  "textbm",   "textbh2", "textah2",
                                               "textbmi2", "textami2", "onemins2", "textbm2"};
  return keys;
}

// The host's main form (frmMain) as the dialog sees it; frmMain implements it, its own members
// keeping the names SpeechTexts and VacationFlags. The dialog never owns the host; the host
// outlives the dialog.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;

  // The host's settings apply routine (pActiv, Calmoro's pAct): reads the saved keys back, applies
  // them and refreshes the speech-text copies and VacationFlags.
  virtual void ApplySettings() = 0;
  // False (Editor, Notebook): Save applies before the host is shown again. True (Calmoro): Save
  // applies last, after the progress sweep has started.
  virtual bool AppliesAfterSweep() const { return false; }

  // Shows the main window again (Notebook: then its calendar window, owned by the main window).
  virtual void ShowMain() = 0;
  // Hides the main window while the dialog is open (Notebook: its calendar window too).
  virtual void HideMain() = 0;
  virtual void SetMainEnabled(bool enabled) = 0;
  // Shows prog1 and starts the 15 ms sweep Tp, which enables the main window again at its end.
  virtual void StartProgressSweep() = 0;

  // The host's copies of the speech texts, in the order of SpeechTextKeys(); filled by
  // ApplySettings before the dialog first opens; Save replaces them.
  virtual std::array<QString, 12>& SpeechTextCopies() = 0;
  // The program-wide VacationFlags: chch split at ","; the dialog changes a place as soon as a vacation box is
  // clicked.
  virtual QStringList& SharedVacationFlags() = 0;

  // Title of the dialog's OK message boxes: "Editor", "Calmoro", "Reminder".
  virtual QString ProgramTitle() const = 0;
  // Text of the forms-font refusal (Notebook has its own wording).
  virtual QString FormsFontRefusal() const { return QStringLiteral("Please reduce font size"); }
  // Calmoro's copy lacks the caption "current  lists" on the Forms tab.
  virtual bool ShowsCurrentListsCaption() const { return true; }
};

}  // namespace settings
