// The competition window's right pane and the splitter beside it: which frame of the pane is
// shown (the summary panel of the file or the list of one topic) with the control a hot key
// focuses there, the summary panel's values, the glider picture, and the splitter bar that
// shares the width between the tree and the pane. Positions are kept in twips, so a stored
// splitter position comes back unchanged.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGroupBox;

namespace Ui {
class CompetitionMDIForm;
}
namespace VXDatabase {
class CDatabase;
}

class CompetitionPanel {
public:
    // The pane of the window built from ui; relayout places the window's controls anew after the
    // pane or the splitter moved.
    CompetitionPanel(QWidget* window, Ui::CompetitionMDIForm& ui, std::function<void()> relayout);

    // The pane as a window that loads a file starts it: no frame shown yet, the frames' top where
    // the form puts them.
    void Load();
    // Shows that frame of the pane alone, its control the one a hot key focuses; no frame hides
    // them all.
    void ShowFrame(QGroupBox* frame, QWidget* control);
    QWidget* CurrentFrame() const { return m_currentFrame; }
    QWidget* CurrentControl() const { return m_currentControl; }
    int RightPaneLeft() const { return m_rightPaneLeft; }

    // The summary panel of the file and the paraglider or hang glider by its FAI class.
    void FillValues(const VXDatabase::CDatabase& database);
    void ShowGliderPicture(const VXDatabase::CDatabase& database);

    // The splitter: its bar's left edge in twips, placed as kept or dragged with the mouse (x in
    // twips from the grip's left edge).
    int SplitterLeft() const { return m_barLeft; }
    void PlaceSplitter(int barLeft);
    void SplitterDown();
    void SplitterMove(int xTwips);
    void SplitterUp();
    bool SplitterMoving() const { return m_splitterMoving; }

private:
    QList<QGroupBox*> Frames() const;

    QWidget* m_window;
    Ui::CompetitionMDIForm* ui;
    std::function<void()> m_relayout;
    QPointer<QWidget> m_currentFrame;
    QPointer<QWidget> m_currentControl;
    int m_frameTop = 0;
    int m_rightPaneLeft = 0;
    // The splitter bar's left edge in twips: the splitter position.
    int m_barLeft = 0;
    bool m_splitterMoving = false;
};
