#include "CatalogForm.h"

#include "ui_CatalogForm.h"

#include <CDatabase.h>
#include <IParentForm.h>

CatalogForm::CatalogForm(QWidget* parent) : CRecordForm(parent), m_ui(std::make_unique<Ui::CatalogForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
    // The header is one record with no list to move through: Ctrl+arrow stays a word jump.
    setKeyPreview(false);
    // OK refreshes the window after the save, whatever its outcome.
    disconnect(m_ui->cmdOK, nullptr, this, nullptr);
    connect(m_ui->cmdOK, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
}

CatalogForm::~CatalogForm() = default;

bool CatalogForm::FormLoad()
{
    m_detail.setPrimaryKey(1);
    m_detail.setFocusFirstControl(QStringLiteral("txtName"));
    if (!m_detail.Form_Load())
        return false;
    m_ui->lblDBVersionValue->setText(QString::number(m_detail.Database()->DBVersionFile()));
    return true;
}

void CatalogForm::cmdOK_Click()
{
    m_detail.cmdOK_Click();
    if (IParentForm* parent = m_detail.ParentForm()) {
        parent->SetCaption();
        parent->FillCompetitionValues();
    }
}
