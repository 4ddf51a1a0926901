// Selects the whole text of a text box whenever the box receives the focus, so that typing
// replaces the value instead of adding to it: by Tab, by access key and by a mouse click alike.
// One aid per box; the form keeps it while it is open.
#pragma once

#include <QObject>
#include <QPointer>

#include <QLineEdit>

class CIntelliText : public QObject {
    Q_OBJECT
public:
    explicit CIntelliText(QObject* parent = nullptr);
    ~CIntelliText() override;

    QLineEdit* TextBox() const { return m_textBox; }
    // Setting another box (or none) stops handling the previous one.
    void setTextBox(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_textBox;
    // The click that brought the focus is under way: its press, moves and release would put the
    // caret where the mouse is.
    bool m_focusClick = false;
};
