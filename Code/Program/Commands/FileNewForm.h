// The small dialog of the New command that asks which kind of database file is to be made: a
// competition or a catalogue. A kind whose wizard is not installed cannot be chosen. The choice
// stays readable after the dialog has closed, for as long as the caller holds the object.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class FileNewForm;
}

class FileNewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5800;

    explicit FileNewForm(QWidget* parent = nullptr);
    ~FileNewForm() override;

    // 0 until OK or Cancel is pressed and after Cancel, Escape or the close box; otherwise the
    // chosen kind as enumFileType: 1 competition, 2 catalogue.
    int32_t FileType() const { return m_fileType; }

    // Loads the texts and shows the dialog modally.
    void Show();
    void Form_Load();

    void reject() override;

private:
    void cmdOK_Click();

    std::unique_ptr<Ui::FileNewForm> ui;
    int32_t m_fileType = 0;
};
