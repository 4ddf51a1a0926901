// The formulas' placeholder result diagram (see FormulaDiagram.h).
#include "FormulaDiagram.h"

#include <Automation/Error.h>
#include <Automation/Variant.h>

#include <QPainter>
#include <QPolygon>
#include <QRandomGenerator>

#include <cstdlib>
#include <limits>

namespace modDiagram {

namespace {

int32_t Checked(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Automation::Raise(Automation::errOverflow, QStringLiteral("CTaskResult.DrawReportDiagram"));
    return static_cast<int32_t>(value);
}

// a × b / c rounded to the nearest whole number, halves away from zero, as the system's MulDiv.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = std::abs(static_cast<int64_t>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<int64_t>(c));
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

void DrawFormulaDiagram(const QString& sName, QPainter* painter, QRect rect, int32_t nPaintMode)
{
    if (sName != QLatin1String("Formula.Diagram"))
        return;
    const int32_t left = rect.left();
    const int32_t right = rect.right();
    const int32_t top = Checked(static_cast<int64_t>(rect.top()) + 10);
    const int32_t bottom = Checked(static_cast<int64_t>(rect.bottom()) - 10);
    const int32_t width = nPaintMode == 0 ? Checked(static_cast<int64_t>(right) - left) : 0;

    painter->save();
    painter->setPen(QPen(Qt::black, 0));
    const QPoint frame[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    painter->drawPolyline(frame, 5);
    if (nPaintMode == 0) {
        QPolygon line;
        for (int32_t i = 0; i <= 10; ++i) {
            // A single-precision fraction in [0, 1): 24 random bits.
            const float r = static_cast<float>(QRandomGenerator::global()->generate() >> 8) / 16777216.0f;
            const double y = top + static_cast<double>(r) * (static_cast<double>(bottom) - top);
            line << QPoint(left + MulDiv(width, i, 10), static_cast<int>(Automation::RoundHalfEven(y)));
        }
        painter->drawPolyline(line);
    }
    painter->restore();
}

} // namespace modDiagram
