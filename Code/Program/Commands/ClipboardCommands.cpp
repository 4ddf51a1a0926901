// Copy and Paste of the competition window (see ClipboardCommands.h).
#include "ClipboardCommands.h"

#include <CommandIds.h>
#include <CompetitionMDIForm.h>
#include <CompetitionWindowParts.h>
#include <modErrorBox.h>
#include <modMain.h>

#include <CIntelliListView.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <EnumError.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>
#include <Automation/Variant.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <limits>

namespace Commands {

namespace {

// The key a part of the text names: the number at its start, as a whole number; 0 for none.
int32_t PartKey(const QString& part)
{
    double number = 0;
    try {
        number = Automation::RoundHalfEven(Automation::Val(part));
    } catch (...) {
        // A number beyond any range names no record.
        return 0;
    }
    if (!(number >= 1) || number > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(number);
}

// Why a paste failed, in the user's words where the cause is one a user can mend.
QString PasteFailureCause(const Automation::Error& error, const QString& sourcePath)
{
    CLanguage& language = *modMain::AppLanguage;
    if (!QFileInfo(sourcePath).isFile())
        return language.BuildMessage(QStringLiteral("MessagePasteSourceMissing"));
    if (error.Number() == VXDatabase::enumErrorFileNoVexalMDB)
        return language.BuildMessage(QStringLiteral("MessagePasteSourceInvalid"));
    QString description = error.Description();
    return modTools::FormatErrorStack(description);
}

} // namespace

ClipboardRecords ReadClipboardRecords(const QString& text)
{
    ClipboardRecords records;
    const QStringList parts = text.split(QLatin1Char(';'));
    records.sourcePath = parts.value(1);
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (const int32_t key = PartKey(parts.at(i)); key > 0)
            records.keys << key;
    }
    return records;
}

void RegisterClipboardCommands()
{
    CompetitionMDIForm::RegisterCommand(CommandIds::mnuEditCopy, mnuEditCopy_Click);
    CompetitionMDIForm::RegisterCommand(CommandIds::mnuEditPaste, mnuEditPaste_Click);
}

void mnuEditCopy_Click(CompetitionMDIForm& window)
{
    int16_t format = 0;
    CIntelliListView* list = window.TopicListView(window.SelectedNodeKey(), &format);
    if (!list)
        return;
    const QString text = CompetitionWindow::ClipboardKindText(format) + QLatin1Char(';') + list->ListViewClipboardSetData();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    window.UpdateEditMenus();
}

void mnuEditPaste_Click(CompetitionMDIForm& window)
{
    const QString topic = window.CurrentTopic();
    int16_t format = 0;
    CIntelliListView* list = window.TopicListView(topic, &format);
    VXDatabase::CDatabase& db = *window.DatabaseObject();
    const QString text = QGuiApplication::clipboard()->text();
    // The clipboard may have changed since the menu offered Paste: records of another kind, or of
    // this very file under any spelling of its path, are never pasted, nor into a finished
    // competition.
    const Automation::Variant finished = db.CompetitionObject()->Fields(QStringLiteral("comFinished"))->Value();
    const bool editing = finished.IsNull() || !Automation::CBool(finished);
    if (!list || topic.left(6) == QLatin1String("Result") || !editing ||
        !CompetitionWindow::PasteOffered(text, format, db.Path())) {
        window.UpdateEditMenus();
        return;
    }
    const ClipboardRecords records = ReadClipboardRecords(text);
    if (records.keys.isEmpty()) {
        window.UpdateEditMenus();
        return;
    }

    bool failed = false;
    Automation::Error failure(0);
    try {
        list->InsertRecordsFrom(records.sourcePath, records.keys);
    } catch (...) {
        failed = true;
        failure = modTools::CurrentError();
    }
    // Every pasted task has its result node, also when the paste stopped part-way.
    if (topic == QLatin1String("Task"))
        window.BuildTreeResults();
    if (failed) {
        modMain::AppMessageBox().MsgBox(modMain::AppLanguage->BuildMessage(
                                            QStringLiteral("MessagePasteFailed"), Automation::Variant(records.sourcePath),
                                            Automation::Variant(PasteFailureCause(failure, records.sourcePath))),
                                        Automation::vbExclamation | Automation::vbOKOnly);
    }
    window.UpdateEditMenus();
}

} // namespace Commands
