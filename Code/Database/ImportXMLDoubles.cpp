// The rows of a document that would leave two records of one pilot or place: a later element of
// a key naming another than its first, a row of the file's own document giving its record the
// names of another the file holds since.
#include "ImportXMLRecordMatcher.h"

#include "modImportFile.h"

#include <Automation/QuotedValue.h>

#include <algorithm>

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

using modImportFile::WholeNumber;

// Whether two identities are one record by the table's rule of one record.
bool RecordMatcher::OneRecord(const QList<Variant>& a, const QList<Variant>& b) const
{
    return m_person ? bool(NaturalKey::PersonAgreement(a, b)) : bool(NaturalKey::Agreement(*m_identity, a, b));
}

bool RecordMatcher::SameAsEarlier(const XMLNode& row, const XMLNode& earlier)
{
    return OneRecord(DocumentIdentity(row), DocumentIdentity(earlier));
}

// A later element of a key is the same row as the first, and Write follows the first: one naming
// another pilot or place than the first, or than the file's record that a first of only its key
// and values changes, would turn that record into another, beside the file's own record of it.
void RecordMatcher::CheckLaterElement(const std::vector<const XMLNode*>& rows, size_t r, size_t first,
                                      const std::vector<std::optional<int32_t>>& same)
{
    if ((m_file.table != QLatin1String("tblPilot") && m_file.table != QLatin1String("tblTurnpoint"))
        || !NamesItsKey(*rows[r]))
        return;
    QString other;
    if (NamesItsKey(*rows[first])) {
        if (SameAsEarlier(*rows[r], *rows[first]))
            return;
        other = QuoteBeginning(NameInDocument(m_file.table, *rows[first]));
    } else {
        if (!same[first] || OneRecord(DocumentIdentity(*rows[r]), m_identities[*same[first]]))
            return;
        m_file.StandOn(*same[first]);
        other = m_file.NameOfRow() + QStringLiteral(" of the file");
    }
    RefuseRow(rows, r,
              QStringLiteral("gives the key of %1 %2 (%3), another %1; the document may give a key once.")
                  .arg(m_person ? QStringLiteral("pilot") : QStringLiteral("turnpoint"))
                  .arg(first + 1)
                  .arg(other));
}

// A row of the file's own document gives its record back what it held, names too: where the
// file holds another pilot or place of those since (the record renamed, another added under the
// old names), the two would be one record that no form saves again. Such a row is refused,
// naming both; a record another row of the document writes is that row's, and two records the
// file held as one already are no fault of the document.
void RecordMatcher::NoOwnDoubles(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& own,
                                 const QSet<int32_t>& taken)
{
    if (m_file.table != QLatin1String("tblPilot") && m_file.table != QLatin1String("tblTurnpoint"))
        return;
    for (size_t r : own) {
        const int32_t key = *WholeNumber(rows[r]->attributes.front().value);
        if (!NamesItsKey(*rows[r]))
            continue;
        const QList<Variant> identity = DocumentIdentity(*rows[r]);
        QList<int32_t> alike;
        if (m_person) {
            for (const Candidate& candidate : PersonCandidates(identity, FirstFields(identity)))
                alike << candidate.key;
        } else {
            for (int32_t fileKey : m_byName.value(FirstFields(identity)))
                if (OneRecord(identity, m_identities[fileKey]))
                    alike << fileKey;
        }
        std::sort(alike.begin(), alike.end());
        for (int32_t other : std::as_const(alike)) {
            if (other == key || taken.contains(other) || OneRecord(m_identities[key], m_identities[other]))
                continue;
            m_file.StandOn(key);
            const QString record = m_file.NameOfRow();
            m_file.StandOn(other);
            RefuseRow(rows, r,
                      QStringLiteral("would give %1 of the file the names of %2 of the file, another %3 the file "
                                     "holds since the document was written.")
                          .arg(record, m_file.NameOfRow(), m_person ? QStringLiteral("pilot") : QStringLiteral("place")));
            break;
        }
    }
}

} // namespace VXDatabase::modImportXML::detail
