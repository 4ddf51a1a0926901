// The file dialogs answered with the path the test chose, as a director would pick it.
#pragma once

#include "FileChooser.h"

#include <utility>

class ChosenFile final : public IFileChooser {
public:
    explicit ChosenFile(QString path) : m_path(std::move(path)) {}
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return m_path;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                                        const QString&) override
    {
        return m_path;
    }

private:
    QString m_path;
};
