// The user-visible texts of a deliverable, read from its language file "<base>.<code>" with the
// English file "<base>.eng" in place of a missing one ("VXClasses.CLanguage"). Every read opens
// the file anew; a missing file, section or key reads as "?", a key with an empty value as the
// empty text. The last three members put the texts onto windows and their controls.
#pragma once

#include <Automation/Variant.h>
#include <Com/Object.h>

#include <QList>
#include <QString>

#include <optional>

class QObject;
class QWidget;

class CLanguage : public virtual Com::IObject {
public:
    // The code given last to Init or setLanguage, even when the English file stands in for it.
    QString Language() const { return m_language; }
    // The file the texts are read from, as Init chose it.
    const QString& File() const { return m_file; }
    // Switches to the same base with the new code, in place.
    void setLanguage(const QString& code);
    // Keeps the title and the code and selects the file. A file name in strPath that carries an
    // extension ("<folder>/VXLang.eng") is cut before its first "." so the caller's variable
    // holds the base path without extension afterwards.
    void Init(const QString& strMessageTitle, const QString& strLanguage, QString& strPath);
    // Every two-character sequence "\t" of the text becomes a tab; at most 255 characters.
    QString LoadString(const QString& section, const QString& ID) const;
    // The display name of the field behind a control: the key ID followed by ".Name", as stored.
    QString LoadControlName(const QString& section, const QString& ID) const;
    // The text of section "Messages"; each parameter given replaces the first "%s" still in the
    // text, searched from its start. A Null parameter puts the empty text in its place.
    QString BuildMessage(const QString& strMessageID, const std::optional<Automation::Variant>& strParam1 = std::nullopt,
                         const std::optional<Automation::Variant>& strParam2 = std::nullopt,
                         const std::optional<Automation::Variant>& strParam3 = std::nullopt) const;

    // The window's title from the key "frmCaption" of the section named like the window (its
    // object name), then the texts of all its controls (FormControls.h) from that section.
    void LoadResStrings(QWidget* frm) const;
    // The texts of each control in turn, keyed by its name without a control array's index.
    // Nothing here fails: what a control cannot take is left as it is.
    void LoadResStrings2(const QString& strName, const QList<QObject*>& controls) const;
    // The text of key strCtlName applied by the control's kind: a caption (window title, label,
    // button, check box, radio button, group box title, menu or action text); tab captions and
    // table columns from the parts of a text split at ";"; a tree widget's header, one column
    // for each part; a tool bar's tool tips looked up by their own current text; a combo box's
    // entries. Text boxes, date fields, spin boxes and lists keep their contents. Every control
    // but menus, tabs, tool bars, combo boxes, tables and tree headers then takes the tool tip of
    // key strCtlName + ".ToolTip" when there is one.
    void LoadControlResString(const QString& strName, QObject* ctl, const QString& strCtlName) const;

private:
    QString m_language;
    QString m_file;
    QString m_title; // passed on when the language changes; nothing reads it
};
