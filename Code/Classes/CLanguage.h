// The user-visible texts of a deliverable, read from its language file "<base>.<code>" with the
// English file "<base>.eng" in place of a missing one ("VXClasses.CLanguage"). Every read opens
// the file anew; a missing file, section or key reads as "?", a key with an empty value as the
// empty text. The members that put texts onto whole windows come with the windows.
#pragma once

#include <Automation/Variant.h>
#include <Com/Object.h>

#include <QString>

#include <optional>

class CLanguage : public virtual Com::IObject {
public:
    // The code given last to Init or setLanguage, even when the English file stands in for it.
    QString Language() const { return m_language; }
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

private:
    QString m_language;
    QString m_file;
    QString m_title; // passed on when the language changes; nothing reads it
};
