// The recent-file list of the File menu: up to four database files that were open and have been
// closed, most recent first. The list lives in the settings file, not here, so every change is
// written at once and survives the program; this class only keeps the five menu items (the
// separator above the entries and the four entries) in step with it.
//
// Paths are compared exactly, as the file system names them: "/data/Cup.mdb" and
// "/data/cup.mdb" are two files on Linux and two entries here.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class CSettings;
class QAction;

class CMRUList {
public:
    // Number of entries the list holds.
    static constexpr int EntryCount = 4;

    explicit CMRUList(CSettings& settings);

    // Keeps the separator item and the four entry items; BuildMenu follows.
    void Init(QAction* mnuMRU0, QAction* mnuMRU1, QAction* mnuMRU2, QAction* mnuMRU3, QAction* mnuMRU4);
    void BuildMenu();
    // Puts the file at the top; a copy further down goes, the fourth entry falls off.
    void AddEntry(const QString& strFile);
    // Takes the first entry naming the file off the list; the entries below move up.
    void RemoveEntry(const QString& strFile);
    // Whether an entry names the file.
    bool Contains(const QString& strFile) const;

    // The file whose window came to the front, kept while a window is open. A window open when
    // the program was killed never went on the list (a file leaves it while open), so the
    // start's reload asks for this one; after a clean end it is empty.
    void SetFileInFront(const QString& strFile);
    // A file that could not be opened or shown: reloaded, it would fail at every start.
    void ForgetFileInFront(const QString& strFile);
    // The file the start reopens: the one last in front, else the first entry; empty for none.
    QString FileToReload() const;

    // "&1 " followed by the path for the first entry; an "&" of the path is doubled so that the
    // menu shows it instead of underlining the next letter.
    static QString EntryCaption(int position, const QString& path);
    // The path an entry caption names: the caption less its first three characters.
    static QString EntryPath(const QString& caption);

private:
    void SetItem(int position, const QString& path);

    CSettings& m_settings;
    QPointer<QAction> m_separator;
    QList<QPointer<QAction>> m_items;
};
