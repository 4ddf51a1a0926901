// The one place where the program asks the user for a file to open or a file to write. Every
// window goes through FileChooser(), so the tests replace the chooser once and answer every file
// question of the program without a modal dialog.
//
// Filters are given in the common-dialog form the language files hold: pairs of a description
// and its patterns, all separated by "|" ("Vexal files (*.mdb)|*.mdb|All files|*.*"), several
// patterns of one pair separated by ";".
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QWidget;

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // An existing file chosen in folder, or nothing when the user cancelled. The folder may name
    // a file instead: the dialog then starts in its folder with that file chosen.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                                const QString& filter) = 0;
    // A file to write, proposed as fileName in folder; defaultExtension (without ".") is added
    // to a name typed without one. Nothing when the user cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                                const QString& fileName, const QString& filter,
                                                const QString& defaultExtension) = 0;
};

// The chooser in use: the desktop's file dialog unless a test put its own in place.
IFileChooser& FileChooser();
// Puts a chooser in place; nothing puts the desktop's file dialog back.
void SetFileChooser(std::unique_ptr<IFileChooser> chooser);

// The file dialog's filter for a common-dialog filter: "Vexal files (*.mdb);;All files (*)".
QString QtFileFilter(const QString& commonDialogFilter);
