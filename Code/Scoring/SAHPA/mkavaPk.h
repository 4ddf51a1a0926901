// The maker window of the cross-reference file: the user chooses a competition or catalogue file,
// the window writes its attribute values into avapk.csv and lists them. The plug-in keeps one maker;
// its window lives from a making until the user closes it, and showing the maker while the window
// is open only brings the window to the front.
#pragma once

#include <CFormulaMain.h>

#include <QPointer>
#include <QWidget>

namespace SAHPA {

class mkavaPk {
public:
    explicit mkavaPk(const CFormulaMain& main) : m_main(main) {}
    ~mkavaPk();
    mkavaPk(const mkavaPk&) = delete;
    mkavaPk& operator=(const mkavaPk&) = delete;

    // All the work is done when this returns: the file chosen, written and listed. A cancelled
    // choice ends quietly; a file that cannot be used is told in the program's message box and the
    // cross-reference file stays as it was. Nothing is raised, so neither a dialog's button nor a
    // scoring run is ended by it. True when the file was made (or the window with the file made
    // is still open).
    bool Show();
    // The open window, or null.
    QWidget* Window() const { return m_window; }

private:
    const CFormulaMain& m_main;
    QPointer<QWidget> m_window;
};

} // namespace SAHPA
