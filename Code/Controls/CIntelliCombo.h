// Type-ahead for combo boxes. CIntelliCombo completes the text typed into an editable combo box
// with the first entry that begins with it and selects the completed rest, so the next key
// replaces it; CIntelliListCombo lets a drop-down list be chosen from by typing the first
// characters of an entry, keys that follow each other within about two seconds counting as one
// prefix. Both watch the box's keys and swallow a key only when they have handled it; every
// error while handling a key is dropped, so an aid never interrupts typing.
//
// The list searches stand in for the platform's combo-box find messages: without regard to
// letter case, a prefix or the whole text, from the entry after the start index to the end and
// on from the top.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

#include <QComboBox>
class QKeyEvent;

class CIntelliComboBase : public QObject {
    Q_OBJECT
public:
    // The find messages the searches answer, and their answer for "not found".
    enum FindMessage : int32_t { CB_FINDSTRING = 332, CB_SETCURSEL = 334, CB_FINDSTRINGEXACT = 344 };
    static constexpr int32_t CB_ERR = -1;

    ~CIntelliComboBase() override;

    QComboBox* Combo() const { return m_combo; }
    // Setting another box (or none) stops handling the previous one.
    void setCombo(QComboBox* combo);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int32_t LastError() const { return 0; }

protected:
    explicit CIntelliComboBase(QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The text the box would hold after the key: the character typed, or for bDeleteKey the
    // Delete key (the character is then ignored).
    virtual QString ProspectiveText(QChar key, bool bDeleteKey) = 0;

    static QString DropFirstChar(const QString& text);
    static QString DropLastChar(const QString& text);

private:
    // True when the key was handled and is to be swallowed.
    bool KeyDown(const QKeyEvent& event);
    bool KeyPress(const QKeyEvent& event);
    bool FindAndSelect(const QString& text, int32_t message);
    int32_t SendFindMessage(const QString& text, int32_t startIndex, int32_t message) const;

    QPointer<QComboBox> m_combo;
    bool m_enabled = true;
};

class CIntelliCombo : public CIntelliComboBase {
    Q_OBJECT
public:
    explicit CIntelliCombo(QObject* parent = nullptr) : CIntelliComboBase(parent) {}

protected:
    QString ProspectiveText(QChar key, bool bDeleteKey) override;
};

class CIntelliListCombo : public CIntelliComboBase {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The clock that times the pauses between keys; the system clock unless one is given.
    explicit CIntelliListCombo(QObject* parent = nullptr, Clock clock = {});

    QString Prefix() const { return m_prefix; }

protected:
    QString ProspectiveText(QChar key, bool bDeleteKey) override;

private:
    Clock m_clock;
    QString m_prefix;
    QDateTime m_lastKey;
};
