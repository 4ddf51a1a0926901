// The result diagram every formula calculator draws for the report field "Formula.Diagram": the
// pilots of the task last placed, their scores against the distances they flew, those who
// reached goal marked apart. Its scales follow the results, so the same results give the same
// picture on every page and every call; the marks shrink as the field grows, so that 3 pilots
// and 400 read alike.
#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace Dao {
class Recordset;
}

namespace modDiagram {

struct DiagramPoint {
    double distance = 0;  // km
    double score = 0;     // points
    bool goal = false;
};

// The launched pilots (status LO or GOAL) of the rows, in row order; the rows' position is left
// at their end.
std::vector<DiagramPoint> ReadPoints(Dao::Recordset& rsResults);

// One scale of the diagram: from 0 to its top in about five steps of 1, 2, 2.5 or 5 times a power of ten.
struct Scale {
    double top = 1;
    double step = 1;
};
Scale ScaleFor(double largest);

// Where the diagram's parts lie for a frame, in the painter's units.
struct DiagramGeometry {
    QRectF plot;   // the area of the points, the axes on its left and bottom edges
    Scale distance;
    Scale score;
    double textHeight = 0;
    double markRadius = 0;
    QPointF At(const DiagramPoint& point) const;
};
DiagramGeometry GeometryFor(const QRect& frame, const std::vector<DiagramPoint>& points);

// The diagram's words, from the formula's language file (section TaskResultReport), and the
// distance unit the report is in: with miles the distance scale counts miles.
struct DiagramTexts {
    QString title = QStringLiteral("Task score by distance flown");
    QString goal = QStringLiteral("Reached goal: %s");          // %s: the number of pilots
    QString landedOut = QStringLiteral("Landed out: %s");
    QString distance = QStringLiteral("Distance (km)");
    QString distanceMiles = QStringLiteral("Distance (mi)");
    QString score = QStringLiteral("Score (points)");
    QString noPilot = QStringLiteral("No pilot has launched.");
    bool miles = false;
};
// The formula module's texts and the distance unit of its settings, read when called.
DiagramTexts ModuleDiagramTexts();

// Nothing for any other name than "Formula.Diagram". The frame lies 10 units inside the top and
// the bottom of the rectangle, whose edges are those QRect reports; paint mode 0 draws the
// results into it, any other mode the frame alone.
void DrawFormulaDiagram(const QString& sName, QPainter* painter, QRect rect, int32_t nPaintMode,
                        const std::vector<DiagramPoint>& points, const DiagramTexts& texts = DiagramTexts());

} // namespace modDiagram
