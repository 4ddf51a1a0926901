// The formulas' result diagram (see FormulaDiagram.h).
#include "FormulaDiagram.h"

#include "modFormulaMain.h"
#include "modResultFields.h"

#include <CLanguage.h>
#include <CSettings.h>
#include <modUnits.h>

#include <Automation/Error.h>
#include <Dao/Recordset.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace modDiagram {

namespace {

// Raises an overflow error under the diagram's method name when a 64-bit result does not fit 32
// bits, for example a rectangle top of 2147483647 plus 10.
int32_t Checked(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Automation::Raise(Automation::errOverflow, QStringLiteral("CTaskResult.DrawReportDiagram"));
    return static_cast<int32_t>(value);
}

// As many decimals as the step needs: 0.25 two, 0.2 one, 25 none.
int Decimals(double step)
{
    // Multiplies by ten until the value is whole within a relative 1e-9, at most six times: 0.25
    // becomes 2.5 and then 25, giving 2 decimals.
    int decimals = 0;
    for (double scaled = step; decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-9 * scaled; scaled *= 10)
        ++decimals;
    return decimals;
}

QString Label(double value, double step)
{
    return QString::number(value, 'f', Decimals(step));
}

void Mark(QPainter& painter, const QPointF& at, double radius, bool goal)
{
    // Goal marks are filled black, the others white; the outline uses whatever pen the caller set.
    painter.setBrush(goal ? Qt::black : Qt::white);
    painter.drawEllipse(at, radius, radius);
}

QString WithCount(QString text, int count)
{
    // Every "%s" becomes the count, so "%s in goal" with 3 reads "3 in goal".
    return text.replace(QLatin1String("%s"), QString::number(count));
}

} // namespace

DiagramTexts ModuleDiagramTexts()
{
    DiagramTexts texts;
    // A calculator used without its module started (as a test makes one) has no language file and
    // no settings: it draws in English and kilometres.
    const CLanguage* started = nullptr;
    try {
        // An Automation::Error here means the module was not started, and the defaults are
        // returned unchanged; other exceptions pass on to the caller.
        started = &modMain::AppLanguage();
    } catch (const Automation::Error&) {
        return texts;
    }
    const CLanguage& language = *started;
    const QString section = QStringLiteral("TaskResultReport");
    // A language file without the diagram's words keeps the English ones.
    for (const auto& [key, text] : {std::pair{"DiagramTitle", &texts.title}, std::pair{"DiagramGoal", &texts.goal},
                                    std::pair{"DiagramLandedOut", &texts.landedOut},
                                    std::pair{"DiagramDistance", &texts.distance},
                                    std::pair{"DiagramDistanceMiles", &texts.distanceMiles},
                                    std::pair{"DiagramScore", &texts.score},
                                    std::pair{"DiagramNoPilot", &texts.noPilot}}) {
        // Each key is looked up in the TaskResultReport section, and an empty answer keeps the
        // default text.
        const QString loaded = language.LoadString(section, QLatin1String(key));
        if (!loaded.isEmpty())
            *text = loaded;
    }
    texts.miles = modMain::AppSettings().DistanceInMiles();
    return texts;
}

std::vector<DiagramPoint> ReadPoints(Dao::Recordset& rsResults)
{
    using namespace modResultFields;
    std::vector<DiagramPoint> points;
    // The three fields are looked up once; their values are read afresh for each row inside
    // ForEachRow.
    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    const Dao::Field distance = rsResults.Fields(QStringLiteral("resDistance"));
    const Dao::Field score = rsResults.Fields(QStringLiteral("resScore"));
    ForEachRow(rsResults, [&] {
        const QString s = TextOf(status);
        // A pilot who did not launch has no distance to stand at, and an unscored row no height.
        if (!IsLaunched(s) || IsMissing(score.Value()))
            return;
        // Distances stay in the stored units; only the status "GOAL", matched exactly, marks a
        // point as goal.
        points.push_back({NumberOf(distance), NumberOf(score), s == QLatin1String("GOAL")});
    });
    return points;
}

Scale ScaleFor(double largest)
{
    // Zero, negative, NaN and infinite values all give a scale of 1 in steps of 0.2; the negated
    // test also catches NaN.
    if (!(largest > 0) || !std::isfinite(largest))
        return {1, 0.2};
    // About five steps of a round size.
    const double raw = largest / 5;
    // Example: 37 gives raw 7.4, magnitude 1 and fraction 7.4, so the step is 10 and the top 40;
    // 0.9 gives raw 0.18, step 0.2 and top 1.0.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double step =
        (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 2.5 ? 2.5 : fraction <= 5 ? 5 : 10) * magnitude;
    // The 1e-9 keeps an exact multiple such as 40 from rising a step through rounding error, and
    // the max keeps the top at least one step.
    return {std::max(step, std::ceil(largest / step - 1e-9) * step), step};
}

QPointF DiagramGeometry::At(const DiagramPoint& point) const
{
    // Points beyond a scale are clamped onto the plot's edge instead of being drawn outside it.
    return {plot.left() + plot.width() * std::clamp(point.distance / distance.top, 0.0, 1.0),
            plot.bottom() - plot.height() * std::clamp(point.score / score.top, 0.0, 1.0)};
}

DiagramGeometry GeometryFor(const QRect& frame, const std::vector<DiagramPoint>& points)
{
    DiagramGeometry g;
    double farthest = 0;
    double highest = 0;
    for (const DiagramPoint& p : points) {
        farthest = std::max(farthest, p.distance);
        highest = std::max(highest, p.score);
    }
    g.distance = ScaleFor(farthest);
    g.score = ScaleFor(highest);
    const double width = frame.right() - frame.left();
    const double height = frame.bottom() - frame.top();
    // The text height is a 32nd of the frame's smaller side, at least 1: a 640 by 320 frame gives
    // 10.
    g.textHeight = std::max(1.0, std::min(width, height) / 32);
    const double t = g.textHeight;
    // Room for the title and the score's unit above, the score labels on the left, the distance
    // labels and unit below, and half a label beyond the last distance.
    g.plot = QRectF(QPointF(frame.left() + 5 * t, frame.top() + 4 * t),
                    QPointF(frame.right() - 2 * t, frame.bottom() - 3.5 * t));
    const size_t n = points.size();
    // Marks shrink as the field grows: up to 30 points 0.45 of the text height, up to 120 0.32,
    // more 0.22.
    g.markRadius = t * (n <= 30 ? 0.45 : n <= 120 ? 0.32 : 0.22);
    return g;
}

void DrawFormulaDiagram(const QString& sName, QPainter* painter, QRect rect, int32_t nPaintMode,
                        const std::vector<DiagramPoint>& kmPoints, const DiagramTexts& texts)
{
    // Any variable name other than Formula.Diagram returns with the painter untouched.
    if (sName != QLatin1String("Formula.Diagram"))
        return;
    const int32_t left = rect.left();
    const int32_t right = rect.right();
    // Only top and bottom are inset by 10, each through the overflow check.
    const int32_t top = Checked(static_cast<int64_t>(rect.top()) + 10);
    const int32_t bottom = Checked(static_cast<int64_t>(rect.bottom()) - 10);
    // Only paint mode 0 checks that the width fits in 32 bits, and only mode 0 draws more than the
    // frame.
    if (nPaintMode == 0)
        Checked(static_cast<int64_t>(right) - left);

    // In miles the points stand where the same distance falls on a scale of miles.
    std::vector<DiagramPoint> points = kmPoints;
    // The conversion works on the copy, so the caller's kilometre points stay as they were.
    if (texts.miles) {
        for (DiagramPoint& point : points)
            point.distance = modTools::KilometresToMiles(point.distance);
    }

    // Every return after this line restores the painter, so the caller's pen, brush, font and
    // render hints survive.
    painter->save();
    painter->setPen(QPen(Qt::black, 0));
    const QPoint frame[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    painter->drawPolyline(frame, 5);
    // The geometry is taken from the inset frame and the converted points, so the scales come out
    // in miles when miles are set.
    const DiagramGeometry g = GeometryFor(QRect(QPoint(left, top), QPoint(right, bottom)), points);
    // Any paint mode other than 0, or a plot under one unit wide or high, stops after the frame.
    if (nPaintMode != 0 || g.plot.width() < 1 || g.plot.height() < 1) {
        painter->restore();
        return;
    }

    QPainter& p = *painter;
    const double t = g.textHeight;
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t))));
    font.setBold(false);
    font.setItalic(false);
    // Letters stay letters, so that a text search of a PDF finds the labels.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QFont bold = font;
    bold.setBold(true);
    const QRectF& plot = g.plot;

    // The title and, on its line, the legend.
    const int goal =
        static_cast<int>(std::count_if(points.begin(), points.end(), [](const DiagramPoint& d) { return d.goal; }));
    // Every point that is not in goal counts as landed out.
    const int landedOut = static_cast<int>(points.size()) - goal;
    const QRectF titleLine(left + t, top + 0.5 * t, right - left - 2 * t, 1.5 * t);
    p.setFont(bold);
    p.setPen(QPen(Qt::black, 0));
    p.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, texts.title);
    p.setFont(font);
    const QString goalText = WithCount(texts.goal, goal);
    const QString landedText = WithCount(texts.landedOut, landedOut);
    const QFontMetricsF metrics(font, p.device());
    // The legend is laid from the right: the landed text ends at the title line's right edge with
    // its mark one text height to its left, then the goal text stands 3 text heights further left
    // with its own mark.
    double x = titleLine.right() - metrics.horizontalAdvance(landedText);
    const double legendY = titleLine.center().y();
    p.setPen(QPen(Qt::black, t / 14));
    p.drawText(QRectF(x, titleLine.top(), titleLine.right() - x, titleLine.height()), Qt::AlignLeft | Qt::AlignVCenter,
               landedText);
    Mark(p, QPointF(x - t, legendY), 0.45 * t, false);
    x -= 3 * t + metrics.horizontalAdvance(goalText);
    p.drawText(QRectF(x, titleLine.top(), metrics.horizontalAdvance(goalText) + t, titleLine.height()),
               Qt::AlignLeft | Qt::AlignVCenter, goalText);
    Mark(p, QPointF(x - t, legendY), 0.45 * t, true);

    // The grid, the scales and their units.
    p.setBrush(Qt::NoBrush);
    const QPen grid(QColor(190, 190, 190), t / 30, Qt::DotLine);
    const QPen axis(Qt::black, t / 12);
    // The top is a whole number of steps, so rounding gives the count exactly, for example 40 over
    // 10 is 4 steps labelled 0 to 40; step 0 gets no grid line because the axis is drawn there.
    const int distanceSteps = static_cast<int>(std::lround(g.distance.top / g.distance.step));
    for (int i = 0; i <= distanceSteps; ++i) {
        const double value = i * g.distance.step;
        const double at = plot.left() + plot.width() * value / g.distance.top;
        if (i > 0) {
            p.setPen(grid);
            p.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        }
        p.setPen(axis);
        p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 0.4 * t));
        p.drawText(QRectF(at - 3 * t, plot.bottom() + 0.5 * t, 6 * t, 1.4 * t), Qt::AlignHCenter | Qt::AlignTop,
                   Label(value, g.distance.step));
    }
    const int scoreSteps = static_cast<int>(std::lround(g.score.top / g.score.step));
    for (int i = 0; i <= scoreSteps; ++i) {
        const double value = i * g.score.step;
        const double at = plot.bottom() - plot.height() * value / g.score.top;
        if (i > 0) {
            p.setPen(grid);
            p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        }
        p.setPen(axis);
        p.drawLine(QPointF(plot.left() - 0.4 * t, at), QPointF(plot.left(), at));
        // Score labels are right-aligned in the space between the frame's left edge and 0.6 of a
        // text height before the plot.
        p.drawText(QRectF(left, at - 0.7 * t, plot.left() - left - 0.6 * t, 1.4 * t), Qt::AlignRight | Qt::AlignVCenter,
                   Label(value, g.score.step));
    }
    p.setPen(axis);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // The distance unit sits under the distance labels, whose boxes end 1.9 text heights below the
    // plot.
    p.drawText(QRectF(plot.left(), plot.bottom() + 1.9 * t, plot.width(), 1.4 * t), Qt::AlignHCenter | Qt::AlignTop,
               texts.miles ? texts.distanceMiles : texts.distance);
    p.drawText(QRectF(left + t, plot.top() - 1.9 * t, plot.width(), 1.4 * t), Qt::AlignLeft | Qt::AlignVCenter,
               texts.score);

    if (points.empty()) {
        // With no launched and scored pilot the plot shows only the grid and the no-pilot text in
        // its middle.
        p.drawText(plot, Qt::AlignCenter, texts.noPilot);
    } else {
        // Goal marks last, so that a crowd of landings does not hide them.
        p.setPen(QPen(Qt::black, t / 14));
        // Two passes draw all landed-out marks first and all goal marks second.
        for (const bool goalPass : {false, true}) {
            for (const DiagramPoint& point : points) {
                if (point.goal == goalPass)
                    Mark(p, g.At(point), g.markRadius, point.goal);
            }
        }
    }
    painter->restore();
}

} // namespace modDiagram
