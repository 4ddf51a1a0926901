// The result diagram every formula calculator draws for the report field "Formula.Diagram": a
// frame and, in paint mode 0, a line through eleven random points. The formulas have no real
// diagram of their own; the report layouts only reserve the place for it.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;

namespace modDiagram {

// Nothing for any other name than "Formula.Diagram". The rectangle's edges are those QRect reports.
void DrawFormulaDiagram(const QString& sName, QPainter* painter, QRect rect, int32_t nPaintMode);

} // namespace modDiagram
