// What the tests of the formula modules' windows share: the five modules loaded by the program's
// plug-in discovery from a scratch application folder, a message box double, a wizard double, and
// a way to drive a modal window while the call that shows it waits.
#pragma once

#include <FormulaPlugins.h>
#include <IVXWizard.h>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace WindowsTest {

// Records every message; answers OK, or Yes to a Yes/No question when yes is set.
class RecordingBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QStringList prompts;
    QList<int> styles;
    bool yes = false;
};

RecordingBox& Box();

// The scratch application folder with the five modules and their language files.
QString AppFolder();
std::shared_ptr<IVXFormula> Formula(int formulaId);
// 0 kilometres, anything else miles; written into the scratch folder's Vexal.ini.
void SetDistanceUnit(int unit);
// A module's own message text, read from its language file the way the module reads it.
QString Message(const QString& languageFile, const QString& id);
// Every text a window shows that its language file lacks ("?").
QStringList MissingTexts(const QWidget* window);

class WizardDouble : public IVXWizard {
public:
    QString FormulaParameter() const override { return parameter; }
    void setFormulaParameter(const QString& value) override { parameter = value; }
    int32_t FAIClass() const override { return faiClass; }
    void setState(enumWizardState value) override { state = value; }
    QString parameter;
    int32_t faiClass = 3;
    int state = -1;
};

// Calls drive with the first modal window that match accepts, as soon as it is up. A driver
// still waiting when it goes out of scope stops waiting.
class ModalDriver {
public:
    ModalDriver(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> drive);
    ~ModalDriver();
    bool Driven() const { return m_driven; }

private:
    QTimer m_timer;
    bool m_driven = false;
};

// Runs show, driving the dialog it opens; a dialog that drive left open is cancelled and counted
// as a failure, so that no test waits for a person. False when no dialog came up.
bool WhileShown(const std::function<void()>& show, const std::function<void(QDialog*)>& drive);

template <typename T>
T* Child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

void Click(QWidget* window, const char* button);
// Replaces the box's text by typing.
void Type(QWidget* window, const char* box, const QString& text);
void PressEscape(QWidget* window);

// The items of a settings text, blanks trimmed.
QStringList Items(const QString& parameter);

} // namespace WindowsTest
