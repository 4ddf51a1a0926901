// The one design of the dialogs in which the user names the source file and the target database
// of the main window's imports (ImportForm, ImportPilotForm, ImportTurnpointForm). The dialogs
// only collect and check the two paths; the import itself is the main window's work. They differ
// in their window name, which names their language section and the key of their saved state,
// in the title and filter of the source browse, and in the question asked about a target that
// exists: the conversion replaces it, the pilot and turnpoint imports add to it.
//
// A source that cannot be read, and a target of the pilot and turnpoint imports that is no file
// there (a name mistyped), are told at OK with the dialog left open, before any import starts.
//
// Every way out but OK is Cancel: the Cancel button, Escape and the window's close box, so no
// import starts with empty paths. A target chosen through the save dialog, which asked about an
// existing file itself, is not asked about again on OK; typing in the target box afterwards
// takes that back, so a file typed by hand is always asked about.
#pragma once

#include "ImportDialogs.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ImportDialog;
}

class CImportDialog : public QDialog, public IImportDialog {
    Q_OBJECT
public:
    // Each dialog's Help button and F1 open its own section of the imports page.
    static constexpr int HelpContextConvert = 5951;
    static constexpr int HelpContextPilots = 5952;
    static constexpr int HelpContextTurnpoints = 5953;

    ~CImportDialog() override;

    void ProposeDatabase(const QString& path) override { m_proposed = path; }
    // Loads the dialog (texts, the paths of the last accepted OK, the file proposed) and shows it
    // modally.
    void Show() override;
    bool Canceled() const override { return m_canceled; }
    QString ImportPath() const override { return m_importPath; }
    QString OutputPath() const override { return m_outputPath; }
    // What Show does before the modal loop; the gallery pictures a loaded dialog.
    void Form_Load();

    // Cancel, Escape and the close box.
    void reject() override;

protected:
    // windowName: the dialog's name (language section and saved state); the two keys of its
    // language section give the source browse's title and filter; targetQuestionKey is the
    // message asked about a target file that exists; intoExisting: the import adds to a file,
    // which must exist, rather than making one; helpContext: the dialog's section of the help.
    CImportDialog(const QString& windowName, const QString& sourceTitleKey, const QString& sourceFilterKey,
                  const QString& targetQuestionKey, bool intoExisting, int helpContext, QWidget* parent);

private:
    void cmdOK_Click();
    void cmdBrowseImport_Click();
    void cmdBrowseOutput_Click();
    QString Text(const QString& key) const;

    std::unique_ptr<Ui::ImportDialog> ui;
    QString m_sourceTitleKey;
    QString m_sourceFilterKey;
    QString m_targetQuestionKey;
    bool m_intoExisting = false;
    QString m_importPath;
    QString m_outputPath;
    QString m_proposed;
    bool m_canceled = true;
    bool m_targetConfirmed = false;
};

// Converting a database of the program's version 4: the target is a new database file.
class ImportForm final : public CImportDialog {
    Q_OBJECT
public:
    explicit ImportForm(QWidget* parent = nullptr);
};

// Pilots from an XML exchange file into an existing competition or catalogue file.
class ImportPilotForm final : public CImportDialog {
    Q_OBJECT
public:
    explicit ImportPilotForm(QWidget* parent = nullptr);
};

// Turnpoints from an XML exchange file or a waypoint file into an existing competition or
// catalogue file.
class ImportTurnpointForm final : public CImportDialog {
    Q_OBJECT
public:
    explicit ImportTurnpointForm(QWidget* parent = nullptr);
};

namespace Wizards {
// Makes the three dialogs the ones the import commands show.
void RegisterImportDialogs();
}
