// The about box: the program's title, build number and description, its credits and sponsors.
// Linux has no registry naming a system-information program, so System Info opens the
// program's own system information window.
#pragma once

#include <QDialog>

#include <memory>

class CLanguage;
namespace Automation {
class IMessageBox;
}
namespace Ui {
class AboutForm;
}

class AboutForm : public QDialog {
    Q_OBJECT
public:
    AboutForm(CLanguage& language, Automation::IMessageBox& messages, QWidget* parent = nullptr);
    ~AboutForm() override;

    // "Build " and the program's major, minor and revision version numbers ("Build 6.1.1").
    static QString BuildText();
    void StartSysInfo();

private:
    void Form_Load();

    std::unique_ptr<Ui::AboutForm> ui;
    CLanguage& m_language;
    Automation::IMessageBox& m_messages;
};
