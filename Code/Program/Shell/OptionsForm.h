// The options dialog: the user settings not tied to one competition (saving of record changes,
// reload at start-up, compacting on close, defaults and units of positions). Every value is
// read from the settings when the dialog loads and written back on OK only; the map datums
// come from the template database, the only database the main program reads itself.
#pragma once

#include <QDialog>

#include <memory>

class CLanguage;
class CSettings;
namespace Automation {
class IMessageBox;
}
namespace Ui {
class OptionsForm;
}

class OptionsForm : public QDialog {
    Q_OBJECT
public:
    // The lists of units and formats come from the language file when the dialog is translated;
    // templatePath is the template database whose tblGeoDate lists the map datums.
    OptionsForm(CSettings& settings, CLanguage& language, const QString& templatePath,
                Automation::IMessageBox& messages, QWidget* parent = nullptr);
    ~OptionsForm() override;

    // Help context of the dialog's Help button.
    static constexpr int HelpContext = 1010;

private:
    void Form_Load();
    void FillMapDates();
    void cmdOK_Click();
    void cmdHelp_Click();

    std::unique_ptr<Ui::OptionsForm> ui;
    CSettings& m_settings;
    CLanguage& m_language;
    QString m_templatePath;
    Automation::IMessageBox& m_messages;
};
