// Moves and sizes the controls of a window when it is resized, following the "Layout" block of
// each control's Tag: "Layout=<verb>,<reference>,<border>,<verb>,<reference>,<border>" for the
// horizontal and the vertical direction. A verb is "Max" (grow to the reference's width or height
// less the border), "MaxAlign" (grow up to the reference's left or top edge less the border) or
// "Align" (move to end the border before the reference's far edge); the reference is "Form" (the
// window's inner area) or the name of another control of the window; an empty border takes the
// default given to Resize. Positions are counted in twips, as the Tags always were.
//
// Containers sized against the window are laid out first, then controls aligned to others, then
// controls sized against others, so the result does not depend on the order of the controls.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

class CLayoutManager {
public:
    // Lays out every control of the window whose Tag has a Layout block and whose Left is above 0
    // (controls parked at 0, such as those of hidden pages, stay). Nothing when the window is
    // minimized. A reference that names no control (error 730) or a border that is no whole
    // number (error 13) stops the layout at that control; the controls before it keep their new
    // places. The fourth argument is not used.
    void Resize(QWidget* window, int16_t defaultBorderX, int16_t defaultBorderY, int16_t unused = 0) const;

    void LayoutControlX(QWidget* window, QWidget* ctl, int16_t border, const QString& verb,
                        const QString& reference) const;
    void LayoutControlY(QWidget* window, QWidget* ctl, int16_t border, const QString& verb,
                        const QString& reference) const;
    // The border text as a whole number, or the default when the text is empty.
    int16_t GetBorder(int16_t defaultBorder, const QString& border) const;
};
