// The main window's Reports menu, Edit menu and toolbar as the active competition window sets
// them up for itself: the report menu planned from the catalogue for the file, the Edit commands
// of the node shown, the Score commands, and the hooks of the commands that later parts of the
// program carry out (one table for the whole program: every window offers the same commands).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CIntelliListView;
class CompetitionMDIForm;
class QPoint;
class QPushButton;

namespace VXDatabase {
class CDatabase;
}

class CompetitionMenus {
public:
    // A command by the name of its menu item (CommandIds.h), and the report run of a report
    // entry by the report's identifier as decimal text.
    using Command = std::function<void(CompetitionMDIForm&)>;
    using ReportRun = std::function<void(CompetitionMDIForm&, const QString& key)>;
    static void RegisterCommand(const QString& menuItem, Command command);
    static bool HasCommand(const QString& menuItem);
    // The command of the menu item, none when no part of the program carries it out.
    static const Command* FindCommand(const QString& menuItem);
    static void SetReportRun(ReportRun run);
    static const ReportRun& TheReportRun();
    static bool HasReportRun() { return static_cast<bool>(TheReportRun()); }

    // The menus of a window whose summary panels have these two Properties buttons.
    CompetitionMenus(QPushButton* competitionProperties, QPushButton* catalogProperties);

    // The Reports menu, its toolbar drop-down and the Score commands for the file.
    void FillReportMenu(const VXDatabase::CDatabase& database);
    void UpdateScoreCommands();
    // The Edit commands for the node of the key (empty when none is selected), whose topic's list
    // and record kind are those given (none and 0 for a topic without a list).
    void UpdateEditMenus(const VXDatabase::CDatabase& database, const QString& nodeKey, CIntelliListView* list,
                         int16_t clipboardFormat);
    // The Score toolbar buttons, shown for a competition and hidden for a catalogue.
    void UpdateScoreMenus(const VXDatabase::CDatabase& database);
    // The file commands enabled as far as they are carried out.
    void UpdateCommandHooks();

    void PopupMenu(const QPoint& globalPosition);
    bool EditPropertiesEnabled() const;

private:
    QPushButton* m_competitionProperties;
    QPushButton* m_catalogProperties;
    // Why the file of the last filled menus cannot be scored, empty when it can.
    QString m_scoringRefusal;
};
