#include "FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

class DesktopFileChooser final : public IFileChooser {
public:
    std::optional<QString> OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter) override
    {
        const QString path = QFileDialog::getOpenFileName(parent, title, folder, QtFileFilter(filter));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& fileName, const QString& filter,
                                        const QString& defaultExtension) override
    {
        QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!defaultExtension.isEmpty())
            dialog.setDefaultSuffix(defaultExtension);
        if (!fileName.isEmpty())
            dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

std::unique_ptr<IFileChooser>& Chooser()
{
    static std::unique_ptr<IFileChooser> chooser = std::make_unique<DesktopFileChooser>();
    return chooser;
}

} // namespace

IFileChooser& FileChooser()
{
    return *Chooser();
}

void SetFileChooser(std::unique_ptr<IFileChooser> chooser)
{
    if (chooser)
        Chooser() = std::move(chooser);
}

QString QtFileFilter(const QString& commonDialogFilter)
{
    const QStringList parts = commonDialogFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" of the old dialogs means every file, also those without a point in the name.
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        QString description = parts.at(i).trimmed();
        const int bracket = description.indexOf(QLatin1Char('('));
        if (bracket > 0)
            description = description.left(bracket).trimmed();
        filters << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (filters.isEmpty() && !commonDialogFilter.trimmed().isEmpty())
        filters << commonDialogFilter.trimmed();
    return filters.join(QLatin1String(";;"));
}
