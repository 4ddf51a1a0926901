// The rules of the scoring options dialog that need no window: how its choices become the
// filters and team criteria a scoring run reads. The dialog reads its boxes into the plain
// values below and stores what comes back.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ScoringFormRules {

// A caption as the user reads it, without its access-key marks ("&Nation" is "Nation"; "&&"
// stays an ampersand).
QString CaptionWithoutMnemonic(const QString& caption);

// The selected tasks of a competition score as one condition on their keys.
QString TaskFilter(const QStringList& taskKeys);

// The team list's entries carry 1 for nation, 2 for region and 10 plus the attribute number;
// anything else names no criteria.
QString TeamCriteria(int32_t item);

// The pilot filters, in the dialog's order.
enum FilterKind { FilterNation, FilterRegion, FilterSex, FilterFAIClass, FilterAttribute1, FilterAttribute2,
                  FilterAttribute3, FilterAttribute4 };

struct FilterChoice {
    bool checked = false;
    int index = -1;     // the entry chosen in the filter's list, -1 for none
    int32_t item = 0;   // that entry's item data (a nation, region, class or attribute value key)
    QString caption;    // the check box's text, for the message
    QString text;       // the chosen entry as its list shows it, for the result list's head
};

struct PilotFilter {
    bool complete = false;
    QString missing; // the caption of a checked filter without a chosen entry
    QString filter;  // the conditions joined with AND
    QString text;    // the same in the dialog's words: "Nation: SUI, Sex: Female"; empty for all pilots
};

// A checked filter without a chosen entry would drop its condition and score the pilots the user
// meant to leave out: it is named instead. A checked region names the pilots more closely than
// their nation, whose condition it replaces.
PilotFilter BuildPilotFilter(const QList<FilterChoice>& filters);

// Whether any filter is checked: only then may the run score the filtered group alone.
bool AnyFilterChecked(const QList<FilterChoice>& filters);

} // namespace ScoringFormRules
