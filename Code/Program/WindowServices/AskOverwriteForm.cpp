// The overwrite question (see AskOverwriteForm.h).
#include "AskOverwriteForm.h"

#include "QuestionPicture.h"
#include "modMain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

AskOverwriteForm::AskOverwriteForm(QWidget* parent)
    : QDialog(parent), m_lblMessage(new QLabel(this)), m_cmdYes(new QPushButton(this)),
      m_cmdNo(new QPushButton(this)), m_cmdYesAll(new QPushButton(this)), m_cmdNoAll(new QPushButton(this))
{
    QDialog::setObjectName(QStringLiteral("AskOverwriteForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QLabel* picture = NewQuestionPicture(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setMinimumWidth(300);
    const std::pair<QPushButton*, const char*> buttons[] = {
        {m_cmdYes, "cmdYes"}, {m_cmdNo, "cmdNo"}, {m_cmdYesAll, "cmdYesAll"}, {m_cmdNoAll, "cmdNoAll"}};
    for (const auto& [button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
    }
    m_cmdYes->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {m_cmdYes, m_cmdNo, m_cmdYesAll, m_cmdNoAll})
        row->addWidget(button);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(m_lblMessage, 0, 1);
    layout->addLayout(row, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_cmdNo, &QPushButton::clicked, this, [this] { Answered(AnswerNo); });
    connect(m_cmdYes, &QPushButton::clicked, this, [this] { Answered(AnswerYes); });
    connect(m_cmdNoAll, &QPushButton::clicked, this, [this] { Answered(AnswerNoAll); });
    connect(m_cmdYesAll, &QPushButton::clicked, this, [this] { Answered(AnswerYesAll); });
    EnsureLoaded();
}

// A window unloaded by an answer comes back with its design: texts from the language file and
// all four answers offered.
void AskOverwriteForm::EnsureLoaded()
{
    if (m_loaded)
        return;
    setWindowTitle(QStringLiteral("Ask Overwrite"));
    m_lblMessage->setText(QStringLiteral("already exists. Overwrite ?"));
    m_cmdYes->setText(QStringLiteral("&Yes"));
    m_cmdNo->setText(QStringLiteral("&No"));
    m_cmdYesAll->setText(QStringLiteral("Ye&s All"));
    m_cmdNoAll->setText(QStringLiteral("N&o All"));
    if (modMain::AppLanguage)
        modMain::AppLanguage->LoadResStrings(this);
    m_cmdYesAll->show();
    m_cmdNoAll->show();
    m_loaded = true;
}

void AskOverwriteForm::setSingleObject(bool)
{
    EnsureLoaded();
    m_cmdYesAll->hide();
    m_cmdNoAll->hide();
}

void AskOverwriteForm::setObjectName(const QString& name)
{
    EnsureLoaded();
    const QString text = modMain::AppLanguage
                             ? modMain::AppLanguage->LoadString(QStringLiteral("AskOverwriteForm"), QStringLiteral("lblMessage"))
                             : QStringLiteral(" already exists. Overwrite ?");
    m_lblMessage->setText(u'\'' + name + u'\'' + text);
}

void AskOverwriteForm::Show(int)
{
    EnsureLoaded();
    modMain::AppBusyCursor().SetBusy(false);
    adjustSize();
    exec();
}

int AskOverwriteForm::Answer() const
{
    return m_answer;
}

void AskOverwriteForm::Answered(int answer)
{
    m_answer = answer;
    m_loaded = false;
    done(QDialog::Accepted);
}

// Closing without a button must not repeat an earlier Yes for this record.
void AskOverwriteForm::reject()
{
    m_answer = AnswerNo;
    m_loaded = false;
    QDialog::reject();
}
