// The layout manager (see CLayoutManager.h).
#include "CLayoutManager.h"

#include "CTagParser.h"
#include "FormControls.h"
#include "Twips.h"

#include "Automation/Error.h"
#include "Automation/Variant.h"

#include <QWidget>

namespace {

const QString kSource = QStringLiteral("Vexal.CLayoutManager.Resize");
const QString kForm = QStringLiteral("Form");

struct Rect {
    int left, top, width, height;
};

Rect TwipsOf(const QWidget* widget)
{
    return {Twips::FromPixels(widget->x()), Twips::FromPixels(widget->y()), Twips::FromPixels(widget->width()),
            Twips::FromPixels(widget->height())};
}

// The window's inner area from its corner, or the named control's place.
Rect ReferenceOf(QWidget* window, const QString& reference)
{
    if (reference == kForm)
        return {0, 0, Twips::FromPixels(window->width()), Twips::FromPixels(window->height())};
    auto* control = qobject_cast<QWidget*>(FindFormControl(window, reference));
    if (!control)
        Automation::Raise(730, kSource, QStringLiteral("Control '%1' not found").arg(reference));
    return TwipsOf(control);
}

struct LayoutBlock {
    QString verbX, referenceX, borderX, verbY, referenceY, borderY;
};

bool ReadLayout(const QWidget* ctl, LayoutBlock& block)
{
    const QString tag = ctl->property("Tag").toString();
    return CTagParser().GetBlock(QStringLiteral("Layout"), tag, block.verbX, &block.referenceX, &block.borderX,
                                 &block.verbY, &block.referenceY, &block.borderY);
}

void SetWidth(QWidget* ctl, int twips)
{
    ctl->resize(Twips::ToPixels(twips), ctl->height());
}

void SetHeight(QWidget* ctl, int twips)
{
    ctl->resize(ctl->width(), Twips::ToPixels(twips));
}

} // namespace

void CLayoutManager::Resize(QWidget* window, int16_t defaultBorderX, int16_t defaultBorderY, int16_t) const
{
    if (!window || window->isMinimized())
        return;
    QList<QWidget*> controls;
    for (QObject* control : FormControls(window)) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            controls.append(widget);
    }
    enum Pass { AgainstForm, Aligned, AgainstControls };
    for (Pass pass : {AgainstForm, Aligned, AgainstControls}) {
        for (QWidget* ctl : controls) {
            LayoutBlock block;
            if (!ReadLayout(ctl, block) || TwipsOf(ctl).left <= 0)
                continue;
            const int16_t borderX = GetBorder(defaultBorderX, block.borderX);
            const int16_t borderY = GetBorder(defaultBorderY, block.borderY);
            const auto runs = [pass](const QString& verb, const QString& reference) {
                switch (pass) {
                case AgainstForm:
                    return reference == kForm && !verb.isEmpty();
                case Aligned:
                    return reference != kForm && verb == QLatin1String("Align");
                case AgainstControls:
                    return reference != kForm && !verb.isEmpty() && verb != QLatin1String("Align");
                }
                return false;
            };
            if (runs(block.verbX, block.referenceX))
                LayoutControlX(window, ctl, borderX, block.verbX, block.referenceX);
            if (runs(block.verbY, block.referenceY))
                LayoutControlY(window, ctl, borderY, block.verbY, block.referenceY);
        }
    }
}

void CLayoutManager::LayoutControlX(QWidget* window, QWidget* ctl, int16_t border, const QString& verb,
                                    const QString& reference) const
{
    const Rect own = TwipsOf(ctl);
    if (verb == QLatin1String("Max")) {
        const int width = ReferenceOf(window, reference).width - own.left - border;
        if (width > 0)
            SetWidth(ctl, width);
    } else if (verb == QLatin1String("MaxAlign")) {
        const int width = ReferenceOf(window, reference).left - own.left - border;
        if (width > 0)
            SetWidth(ctl, width);
    } else if (verb == QLatin1String("Align")) {
        // No window uses it: the control is placed just left of the reference.
        ctl->move(Twips::ToPixels(ReferenceOf(window, reference).left - own.width - border), ctl->y());
    }
}

void CLayoutManager::LayoutControlY(QWidget* window, QWidget* ctl, int16_t border, const QString& verb,
                                    const QString& reference) const
{
    const Rect own = TwipsOf(ctl);
    if (verb == QLatin1String("Max")) {
        const int height = ReferenceOf(window, reference).height - own.top - border;
        if (height > 0)
            SetHeight(ctl, height);
    } else if (verb == QLatin1String("MaxAlign")) {
        const int height = ReferenceOf(window, reference).top - own.top - border;
        if (height > 0)
            SetHeight(ctl, height);
    } else if (verb == QLatin1String("Align")) {
        const Rect ref = ReferenceOf(window, reference);
        ctl->move(ctl->x(), Twips::ToPixels(ref.top + ref.height - own.height - border));
    }
}

int16_t CLayoutManager::GetBorder(int16_t defaultBorder, const QString& border) const
{
    if (border.isEmpty())
        return defaultBorder;
    return Automation::CInt(Automation::Variant(border));
}
