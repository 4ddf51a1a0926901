// Answers the cross-reference maker's file choice with path as a user would type it. Typed, the
// answer does not wait for the dialog to finish listing its folder, which selectFile does.
#pragma once

#include <QFileDialog>
#include <QLineEdit>

inline void ChooseFile(QFileDialog* choice, const QString& path)
{
    if (auto* name = choice->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        choice->selectFile(path);
    static_cast<QDialog*>(choice)->done(QDialog::Accepted);
}
