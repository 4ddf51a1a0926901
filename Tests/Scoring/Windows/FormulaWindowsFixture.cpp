// What the window tests share (see FormulaWindowsFixture.h).
#include "FormulaWindowsFixture.h"
#include "ScratchFormulaFolder.h"
#include "WindowTexts.h"

#include <CLanguage.h>
#include <CSettings.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace WindowsTest {

namespace {

struct ScratchApplication : ScratchFormulaFolder {
    ScratchApplication()
    {
        for (int i = 1; i <= formulas.Count(); ++i)
            formulas.Item(i)->setMessageBox(&Box());
    }
};

ScratchApplication& Scratch()
{
    static ScratchApplication scratch;
    return scratch;
}

} // namespace

int RecordingBox::MsgBox(const QString& prompt, int style, const QString&)
{
    prompts << prompt;
    styles << style;
    if ((style & 7) == Automation::vbYesNo)
        return yes ? Automation::vbYes : Automation::vbNo;
    return Automation::vbOK;
}

RecordingBox& Box()
{
    static RecordingBox box;
    return box;
}

QString AppFolder()
{
    return Scratch().dir.path();
}

std::shared_ptr<IVXFormula> Formula(int formulaId)
{
    const QString key = QString::number(formulaId);
    return Scratch().formulas.Exists(key) ? Scratch().formulas.Item(key) : nullptr;
}

void SetDistanceUnit(int unit)
{
    CSettings settings;
    settings.setPath(AppFolder());
    settings.SetDistanceUnit(unit);
}

QString Message(const QString& languageFile, const QString& id)
{
    CLanguage language;
    QString base = AppFolder() + QLatin1Char('/') + languageFile;
    language.Init(QString(), QStringLiteral("eng"), base);
    return language.BuildMessage(id);
}

QStringList MissingTexts(const QWidget* window)
{
    return MissingWindowTexts(window);
}

ModalDriver::ModalDriver(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> drive)
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this, match, drive] {
        // Looked for among all windows: a modal window opened from another one is not always the
        // active one at once on every platform.
        QWidget* modal = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowModality() != Qt::NonModal && match(w))
                modal = w;
        if (!modal)
            return;
        m_timer.stop();
        m_driven = true;
        drive(modal);
    });
    m_timer.start();
}

ModalDriver::~ModalDriver()
{
    m_timer.stop();
}

bool WhileShown(const std::function<void()>& show, const std::function<void(QDialog*)>& drive)
{
    ModalDriver driver([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                       [drive](QWidget* w) {
                           auto* dialog = static_cast<QDialog*>(w);
                           drive(dialog);
                           if (dialog->isVisible()) {
                               ADD_FAILURE() << "the window " << dialog->objectName().toStdString()
                                             << " was left open";
                               dialog->reject();
                           }
                       });
    show();
    return driver.Driven();
}

void Click(QWidget* window, const char* button)
{
    auto* b = Child<QAbstractButton>(window, button);
    ASSERT_TRUE(b) << button;
    // A check box stretched across its column reacts to its box and text only, so it is clicked
    // near its left edge.
    const QPoint where = qobject_cast<QCheckBox*>(b) ? QPoint(8, b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, where);
}

void Type(QWidget* window, const char* box, const QString& text)
{
    auto* edit = Child<QLineEdit>(window, box);
    ASSERT_TRUE(edit) << box;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void PressEscape(QWidget* window)
{
    QTest::keyClick(window, Qt::Key_Escape);
}

QStringList Items(const QString& parameter)
{
    QStringList items = parameter.split(QLatin1Char(';'));
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

} // namespace WindowsTest
