// The maker window of the cross-reference file: the user chooses a competition or catalogue file,
// the window writes its attribute values into avapk.csv and lists them. The plug-in keeps one maker;
// every request makes the file anew from a new choice, and the window of the last making stays open
// with its list until the user closes it or the next making replaces it.
#pragma once

#include <CFormulaMain.h>

#include <QPointer>
#include <QString>
#include <QWidget>

namespace SAHPA {

class mkavaPk {
public:
    explicit mkavaPk(const CFormulaMain& main) : m_main(main) {}
    ~mkavaPk();
    mkavaPk(const mkavaPk&) = delete;
    mkavaPk& operator=(const mkavaPk&) = delete;

    // All the work is done when this returns: the file chosen, written and listed. Nothing is
    // raised, so neither a dialog's button nor a scoring run is ended by it. Empty when the file
    // was made; otherwise why not (the choice cancelled, the chosen file unusable, the file not
    // writable), and the cross-reference file stays as it was.
    QString Make();
    // Make for the settings' button: a file that could not be made is told in the program's
    // message box; a cancelled choice ends quietly.
    void Show();

private:
    const CFormulaMain& m_main;
    QPointer<QWidget> m_window;
    bool m_cancelled = false; // by the last Make
};

} // namespace SAHPA
