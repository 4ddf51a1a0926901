#include "GliderForm.h"

#include "ui_GliderForm.h"

#include <CDatabase.h>

GliderForm::GliderForm(QWidget* parent) : CSimpleForm(parent), m_ui(std::make_unique<Ui::GliderForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

GliderForm::~GliderForm() = default;

CSimpleForm::Setup GliderForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"),
                         QStringLiteral("cmdPrev"),   QStringLiteral("cmdLast"),  QStringLiteral("cmdHelp")};
    setup.focusFirst = QStringLiteral("cboManufacturer");
    setup.focusNext = QStringLiteral("cboManufacturer");
    setup.lists = {QStringLiteral("lvwManufacturer")};
    setup.intelliCombos = {QStringLiteral("cboManufacturer")};
    setup.intelliTexts = {QStringLiteral("txtModel")};
    setup.carryOver = QStringLiteral("cboFAIClass");
    return setup;
}

void GliderForm::AfterLoad()
{
    // A class outside the list (a catalogue without one, a class no entry stands for) leaves
    // the new glider without a class instead of failing its load.
    if (m_detail.mode() != enumModeNew)
        return;
    const int index = m_detail.Database()->CompetitionFAIClass() - 1;
    m_ui->cboFAIClass->setCurrentIndex(index >= 0 && index < m_ui->cboFAIClass->count() ? index : -1);
}
