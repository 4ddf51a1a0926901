// The header of a catalogue file: its name, the FAI class its new gliders start with, a comment
// and the person who maintains it. The header is always row 1, whatever key the opener passes.
#pragma once

#include "CRecordForm.h"

#include <memory>

namespace Ui {
class CatalogForm;
}

class CatalogForm : public CRecordForm {
    Q_OBJECT
public:
    explicit CatalogForm(QWidget* parent = nullptr);
    ~CatalogForm() override;

protected:
    bool FormLoad() override;

private:
    void cmdOK_Click();

    std::unique_ptr<Ui::CatalogForm> m_ui;
};
