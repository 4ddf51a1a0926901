// Doubles for the header and pilot form tests: a formula plug-in with a parameter dialog that
// answers as the test scripts it, a file chooser, a message box that answers questions from a
// queue, a competition window that counts its refreshes, and a way to act inside a modal dialog.
#pragma once

#include "FormDoubles.h"

#include <Automation/DateTime.h>

#include <FileChooser.h>
#include <IVXFormula.h>
#include <IVXFormulaCompProperties.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class FakeCompProperties : public IVXFormulaCompProperties {
public:
    void setFormulaParameter(const QString& value) override { m_parameter = value; }
    QString FormulaParameter() const override { return m_parameter; }
    void setFAIClass(int32_t value) override { m_class = value; }
    int32_t FAIClass() const override { return m_class; }
    void setInputEnabled(bool value) override { m_inputEnabled = value; }
    bool InputEnabled() const override { return m_inputEnabled; }
    void Show() override
    {
        ++shown;
        shownWith = m_parameter;
        // Cancel gives the empty text; OK the string the plug-in built.
        m_parameter = answer;
    }

    QString answer;
    int shown = 0;
    QString shownWith;
    QString m_parameter;
    int32_t m_class = -1;
    bool m_inputEnabled = true;
};

class FakeFormula : public IVXFormula {
public:
    FakeFormula(int32_t id, QString name) : m_id(id), m_name(std::move(name)) {}
    int32_t FormulaID() const override { return m_id; }
    QString FormulaName() const override { return m_name; }
    std::shared_ptr<IVXFormulaCompWizard> CompetitionWizardForm() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompProperties> CompetitionPropertiesForm() override { return dialog; }
    std::shared_ptr<IVXFormulaTaskProperties> TaskPropertiesForm() override { return nullptr; }
    double RoundValue(double d, enumRound) const override { return d; }
    QString FormatValue(double& d, enumRound) const override { return QString::number(d); }
    std::shared_ptr<IVXFormulaTaskResult> TaskResultCalculator() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompResult> CompetitionResultCalculator() override { return nullptr; }
    QString DefaultTaskParameter(const QString&) const override { return QStringLiteral("1;1"); }
    QString DefaultCompetitionParameter(int32_t lFAIClass) const override
    {
        return QStringLiteral("%1-defaults-class%2").arg(m_name).arg(lFAIClass);
    }

    std::shared_ptr<FakeCompProperties> dialog = std::make_shared<FakeCompProperties>();

private:
    int32_t m_id;
    QString m_name;
};

class FakeFileChooser : public IFileChooser {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        titles << title;
        starts << folder;
        filters << filter;
        return answer;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                                        const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> answer;
    QStringList titles;
    QStringList starts; // where each dialog was asked to start
    QStringList filters;
};

// Answers each box with the next scripted answer, else OK or Yes by its buttons.
class HeaderMessageBox : public FakeMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        const int shownAnswer = FakeMessageBox::MsgBox(prompt, style, title);
        if ((style & 0x70) == Automation::vbCritical || answers.empty()) {
            const int buttons = style & 0x7;
            return buttons == Automation::vbYesNo || buttons == Automation::vbYesNoCancel ? int(Automation::vbYes)
                                                                                           : shownAnswer;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
};

class HeaderWindow : public FakeCompetitionWindow {
public:
    void SetCaption() override { calls << QStringLiteral("SetCaption"); }
    void FillCompetitionValues() override { calls << QStringLiteral("FillCompetitionValues"); }
    void FillReportMenu() override { calls << QStringLiteral("FillReportMenu"); }
    QStringList calls;
};

class HeaderFormTestBase : public FormTestBase {
protected:
    void SetUp() override
    {
        FormTestBase::SetUp();
        modMain::SetAppMessageBox(&m_box);
        auto chooser = std::make_unique<FakeFileChooser>();
        m_chooser = chooser.get();
        SetFileChooser(std::move(chooser));
        m_context->Formulas = FormulaCollection();
        for (auto [id, name] : {std::pair{1, "GAP"}, std::pair{2, "PWC"}}) {
            auto formula = std::make_shared<FakeFormula>(id, QLatin1String(name));
            m_formulas.push_back(formula);
            m_context->Formulas.Add(formula, QString::number(id));
        }
        m_context->DataFolder = m_dir.filePath(QStringLiteral("data"));
    }

    // A form opened as the competition window opens it, loaded and shown without a modal loop.
    template <typename Form>
    std::unique_ptr<Form> OpenIn(VXDatabase::CDatabase& db, const char* topic, int mode, int key = 0)
    {
        auto form = std::make_unique<Form>();
        form->setDatabase(&db);
        form->setMode(mode);
        form->setTopic(QLatin1String(topic));
        if (mode == enumModeExisting)
            form->setPrimaryKey(key);
        form->setParentForm(&m_headerWindow);
        m_loaded = form->Load();
        if (m_loaded) {
            form->show();
            form->activateWindow();
        }
        return form;
    }

    // A catalogue file made from the template, open, of the class given.
    std::unique_ptr<VXDatabase::CDatabase> NewCatalog(const QString& name, int faiClass = 3)
    {
        auto db = std::make_unique<VXDatabase::CDatabase>();
        db->Create(FilePath(name), TemplateDir(), VXDatabase::enumFileCatalog);
        db->OpenDB();
        SetHeader(*db, {{"comFAIClass", Automation::Variant(faiClass)}});
        return db;
    }

    // Sets header fields through the data store's own road.
    static void SetHeader(VXDatabase::CDatabase& db, const QList<std::pair<const char*, Automation::Variant>>& fields)
    {
        VXDatabase::CDataObject& header = *db.CompetitionObject();
        for (const auto& [name, value] : fields)
            header.Fields(QLatin1String(name))->setValue(value);
        db.UpdateDataObject(header, VXDatabase::enumOverwriteForce);
    }

    // Runs the action on the modal dialog the next click opens, once it is shown.
    static void InModal(std::function<void(QWidget*)> action)
    {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal)
                action(modal);
        });
    }

    // The focus entering and leaving a box, as the user tabbing through it.
    static void Enter(QWidget* box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }
    static void Leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    QStringList Messages(const char* key) const
    {
        QStringList found;
        const QString text = modMain::AppLanguage->BuildMessage(QLatin1String(key));
        const QString head = text.section(QStringLiteral("%s"), 0, 0);
        for (const QString& shown : m_box.shown)
            if (shown.startsWith(head))
                found << shown;
        return found;
    }

    HeaderMessageBox m_box;
    FakeFileChooser* m_chooser = nullptr;
    HeaderWindow m_headerWindow;
    std::vector<std::shared_ptr<FakeFormula>> m_formulas;
};
