// The splash window (see StartupForm.h).
#include "StartupForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

StartupForm::StartupForm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StartupForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(480, 280);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void StartupForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1.0, QColor(0x8c, 0xc4, 0xe8));
    painter.fillRect(rect(), sky);

    // A glider's wing over the hills.
    QPainterPath hills;
    hills.moveTo(0, height());
    hills.cubicTo(width() * 0.25, height() * 0.62, width() * 0.55, height() * 0.95, width(), height() * 0.7);
    hills.lineTo(width(), height());
    hills.closeSubpath();
    painter.fillPath(hills, QColor(0x2f, 0x6b, 0x3a));
    QPainterPath wing;
    wing.moveTo(300, 70);
    wing.quadTo(360, 40, 430, 78);
    wing.quadTo(365, 62, 300, 70);
    painter.fillPath(wing, QColor(0xf2, 0xa9, 0x00));

    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(32, 70, width() - 64, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vexal"));
    QFont line = font();
    line.setPointSize(11);
    painter.setFont(line);
    painter.drawText(QRect(34, 140, width() - 64, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Scoring hang-gliding and paragliding competitions"));
    painter.drawText(QRect(34, 164, width() - 64, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Version ") + QCoreApplication::applicationVersion());
    painter.setPen(QColor(255, 255, 255, 120));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
