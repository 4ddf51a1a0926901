// The questions and warnings of the record commands in the gallery: the deletion question, the
// question about an attribute value that pilots use, the message after a failed delete and the
// warning after a failed paste, each as the program's message box shows it.
#include "Gallery.h"

#include "ProgramServices.h"
#include "modMain.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

std::unique_ptr<QWidget> Box(const QString& prompt, int style)
{
    return std::unique_ptr<QWidget>(CProgramMessageBox::MakeBox(prompt, style, QStringLiteral("Vexal"), nullptr));
}

QString Message(const char* key, const QString& parameter, const QString& second = QString())
{
    return modMain::AppLanguage->BuildMessage(QString::fromLatin1(key), Automation::Variant(parameter),
                                              Automation::Variant(second));
}

const Gallery::Registration deleteQuestion(QStringLiteral("MessageBox-QuestionPilotDelete"), [](Gallery::Sample&) {
    return Box(Message("QuestionPilotDelete", QStringLiteral("3")), Automation::vbQuestion | Automation::vbYesNo);
});

const Gallery::Registration usedQuestion(QStringLiteral("MessageBox-QuestionCannotDeleteAttributeValueUsed"),
                                         [](Gallery::Sample&) {
                                             return Box(Message("QuestionCannotDeleteAttributeValueUsed",
                                                                QStringLiteral("Blue")),
                                                        Automation::vbQuestion | Automation::vbYesNoCancel);
                                         });

const Gallery::Registration deleteFailed(QStringLiteral("MessageBox-MessageCannotDeleteTaskUsed"), [](Gallery::Sample&) {
    return Box(Message("MessageCannotDeleteTaskUsed", QStringLiteral("Task 2")),
               Automation::vbExclamation | Automation::vbYesNo);
});

const Gallery::Registration pasteFailed(QStringLiteral("MessageBox-MessagePasteFailed"), [](Gallery::Sample& sample) {
    return Box(Message("MessagePasteFailed",
                       QFileInfo(sample.competitionPath).dir().filePath(QStringLiteral("Alpine Open 2025.mdb")),
                       modMain::AppLanguage->BuildMessage(QStringLiteral("MessagePasteSourceMissing"))),
               Automation::vbExclamation | Automation::vbOKOnly);
});

} // namespace
