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
    setup.intelliCombos = {m_ui->cboManufacturer};
    setup.intelliTexts = {m_ui->txtModel};
    setup.carryOver = m_ui->cboFAIClass;
    return setup;
}

void GliderForm::AfterLoad()
{
    // The competition's class, or a catalogue's default class. One outside the list (none
    // stored, a class no entry stands for) leaves the new glider without a class instead of
    // failing its load.
    if (m_detail.mode() != enumModeNew)
        return;
    const Automation::Variant stored = m_detail.Database()->CompetitionObject()->Fields("comFAIClass")->Value();
    const int index = stored.IsNull() || !Automation::IsNumeric(stored) ? -1 : Automation::CLng(stored) - 1;
    m_ui->cboFAIClass->setCurrentIndex(index >= 0 && index < m_ui->cboFAIClass->count() ? index : -1);
}
