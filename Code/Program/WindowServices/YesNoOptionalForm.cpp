// The optional question (see YesNoOptionalForm.h).
#include "YesNoOptionalForm.h"

#include "modErrorBox.h"
#include "QuestionPicture.h"
#include "modMain.h"

#include "Automation/Error.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

YesNoOptionalForm::YesNoOptionalForm(QWidget* parent)
    : QDialog(parent), m_lblMessage(new QLabel(this)), m_chkAskAgain(new QCheckBox(this))
{
    setObjectName(QStringLiteral("YesNoOptionalForm"));
    setWindowTitle(QStringLiteral("Question"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QLabel* picture = NewQuestionPicture(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // showEvent overwrites this text with m_message at every show, even when no message was set.
    m_lblMessage->setText(QStringLiteral("Save changes ?"));
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setMinimumWidth(300);
    m_chkAskAgain->setObjectName(QStringLiteral("chkAskAgain"));
    m_chkAskAgain->setText(QStringLiteral("The next time don't ask again and assume 'Yes'"));
    auto* cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    auto* cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter answers Yes.
    cmdYes->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdYes);
    row->addWidget(cmdNo);
    row->addWidget(cmdCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(m_lblMessage, 0, 1);
    layout->addWidget(m_chkAskAgain, 1, 1);
    // The buttons span both columns, under the picture and the message.
    layout->addLayout(row, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // Runs after every control exists with its default text, so the language strings can replace
    // those texts.
    if (modMain::AppLanguage)
        modMain::AppLanguage->LoadResStrings(this);
    // Yes and No go through Guarded, so an error from storing the setting (such as the raise in
    // Answered) reaches the error box with the choice to resume instead of escaping the slot.
    connect(cmdYes, &QPushButton::clicked, this, [this] {
        modTools::Guarded(QStringLiteral("Vexal.YesNoOptionalForm.cmdYes_Click"), [this] { Answered(AnswerYes, true); });
    });
    connect(cmdNo, &QPushButton::clicked, this, [this] {
        modTools::Guarded(QStringLiteral("Vexal.YesNoOptionalForm.cmdNo_Click"), [this] { Answered(AnswerNo, true); });
    });
    // Cancel stores nothing, so a ticked box is ignored and the question is asked again next time;
    // with nothing stored, it needs no guard.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Answered(AnswerCancel, false); });
}

void YesNoOptionalForm::setSettingsTopic(const QString& topic)
{
    m_topic = topic;
}

void YesNoOptionalForm::setMessage(const QString& message)
{
    m_message = message;
}

int YesNoOptionalForm::Answer() const
{
    return m_answer;
}

void YesNoOptionalForm::showEvent(QShowEvent* event)
{
    // The text is taken only here, so a setMessage after the window is shown appears only at its
    // next show.
    m_lblMessage->setText(m_message);
    QDialog::showEvent(event);
}

// Yes and No store whether to ask again: 1 with the box clear, 0 with it ticked.
void YesNoOptionalForm::Answered(int answer, bool store)
{
    if (store) {
        // Without settings the raise leaves before m_answer is set and before accept, so Answer()
        // stays Cancel.
        if (!modMain::AppSettings)
            Automation::Raise(Automation::errObjectNotSet, QStringLiteral("Vexal.YesNoOptionalForm.Answered"),
                              Automation::ErrorDescription(Automation::errObjectNotSet));
        modMain::AppSettings->SaveShowForm(m_topic, m_chkAskAgain->isChecked() ? 0 : 1);
    }
    // Set before accept so that Answer() already holds it when exec returns.
    m_answer = answer;
    accept();
}
