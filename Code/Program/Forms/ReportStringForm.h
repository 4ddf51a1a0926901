// A text offered as a report's title, comment or status, by its category.
#pragma once

#include "CSimpleForm.h"

#include <memory>

namespace Ui {
class ReportStringForm;
}

class ReportStringForm : public CSimpleForm {
    Q_OBJECT
public:
    explicit ReportStringForm(QWidget* parent = nullptr);
    ~ReportStringForm() override;

protected:
    Setup FormSetup() const override;

private:
    std::unique_ptr<Ui::ReportStringForm> m_ui;
};
