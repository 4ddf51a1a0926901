// A competition file with a few tasks, nations, regions, attributes and report strings, and the
// program's services replaced by the doubles of the record-form tests, for the dialogs of the
// scoring and report runs and the result forms.
#pragma once

#include "FormDoubles.h"

#include <FormulaPlugins.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

class DialogFixture : public FormTestBase {
protected:
    void Exec(const QString& sql) { m_db->DatabaseObject().Execute(sql); }

    // The formula modules of the application folder, loaded once for the test program.
    static const FormulaCollection& LoadedFormulas()
    {
        static const FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
        return formulas;
    }
    // The competition scored by GAP with the program's formulas, as a result form needs it; the
    // application folder (where the GPS exchange writes) is the test's own.
    void ScoreByGap()
    {
        ASSERT_TRUE(LoadedFormulas().Exists(QStringLiteral("1"))) << "no GAP module in " VX_APP_DIR;
        m_context->Formulas = LoadedFormulas();
        m_context->AppFolder = m_dir.path();
        Exec(QStringLiteral("UPDATE tblCompetition SET comFormulaID = 1"));
        m_db->CloseDB();
        m_db->OpenDB();
    }

    // Tasks 3 and 7 (and 9 when asked), with type and distance.
    void AddTasks(bool third = false)
    {
        Exec(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, tasDistance) "
                            "VALUES (3, 'Day 1', 46000, 'RACE', 'COMPUTE', 62.25), "
                            "(7, 'Day 2', 46001, 'FREE', 'COMPUTE', 0)"));
        if (third)
            Exec(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType) "
                                "VALUES (9, 'Day 3', 46002, 'RACE', 'DIRECT')"));
    }
    // Attribute 2 of the competition is "Club" with the value 40 "Blue"; attribute 1 has no values.
    void AddAttributes()
    {
        Exec(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (5, 'Club'), (6, 'Licence')"));
        Exec(QStringLiteral("INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (40, 5, 'Blue'), "
                            "(41, 5, 'Red')"));
        Exec(QStringLiteral("UPDATE tblCompetition SET attPk1 = 6, attPk2 = 5"));
    }

    template <typename T>
    T* Child(QWidget* dialog, const char* name)
    {
        T* child = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Selects the entry that carries the item data.
    static void SelectData(QComboBox* list, int data)
    {
        const int index = list->findData(data);
        ASSERT_GE(index, 0) << list->objectName().toStdString() << " has no entry " << data;
        list->setCurrentIndex(index);
    }
    int ReportStrings(const char* category, const char* text)
    {
        return Count(*m_db, QStringLiteral("tblReportString WHERE rstCategory = '%1' AND rstText = '%2'")
                                .arg(QLatin1String(category), QLatin1String(text)));
    }
};
