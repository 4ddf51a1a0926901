// What the dialogs and wizard pages of the formula plug-ins share: their window frame, their
// messages, the boxes that show a stored number (in miles where the user wants miles) and the
// check of those boxes. Each plug-in builds its windows afresh for every opening, so nothing here
// keeps a widget beyond one opening.
#pragma once

#include <Automation/Error.h>
#include <Automation/UserInterface.h>
#include <IVXWizard.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QDialog;
class QLineEdit;

namespace FormulaDialogs {

// Any distance unit but 0 (kilometres) shows miles.
bool ShowsMiles();

// A dialog frame without close box or window menu, closed only through its buttons. Escape and a
// close by the window manager still reach QDialog::reject, which every form takes as Cancel.
void PrepareDialog(QDialog* dialog);

// The language message of that identifier with an exclamation icon and an OK button, through the
// program's box (a plain warning box when the plug-in was handed none).
void ShowMessage(Automation::IMessageBox* box, const QString& strMessageID);
// The same for a text already built.
void ShowMessageText(Automation::IMessageBox* box, const QString& text);

// The wizard a page was given; a page loaded before it has one fails as a call on no object (91).
IVXWizard& RequireWizard(IVXWizard* wizard);

// Runs the body of a button's handler; an error is told in the box instead of leaving the slot.
void Guarded(Automation::IMessageBox* box, const std::function<void()>& body);

// A box that shows one stored number with one decimal under the regional settings.
class NumberBox {
public:
    // stored is in the stored unit; a distance is shown in miles when miles is true.
    void Fill(QLineEdit* box, double stored, bool distanceInMiles);
    // The value to store. A box whose text (every "," read as ".") is still what it was filled with
    // gives back the value it was filled from, so OK without changes keeps 10 km at 10 km and a
    // nominal time of 2.25 at 2.25, not at what the rounded text would read back as. A changed box
    // is read as a decimal number and converted back from miles.
    double StoredValue() const;
    QLineEdit* Box() const { return m_box; }

private:
    QLineEdit* m_box = nullptr;
    double m_stored = 0;
    QString m_shown;
    bool m_miles = false;
};

// How a box's text must look to count as a number: the general decimal test of the program, or
// the plain numeric test of the text as it stands.
enum class NumericTest { DecimalText, Plain };

// A lower limit of one box, tested on the number as shown.
struct LowerLimit {
    int box;
    double minimum;
    const char* messageID;
};

// Replaces every "," by "." in each box in order and tests it for a missing input, then for a
// number; then the limits in their order. The first failure shows its message, puts the focus
// into its box and gives false.
bool CheckNumberBoxes(const std::vector<QLineEdit*>& boxes, NumericTest test, const std::vector<LowerLimit>& limits,
                      Automation::IMessageBox* messageBox);

} // namespace FormulaDialogs
