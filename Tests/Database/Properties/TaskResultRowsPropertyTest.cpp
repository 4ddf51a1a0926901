// A task-result document's rows as a property: whatever values a row changes, gives empty or
// leaves out, one after another, the stored result stays one the result form takes, and a row
// refused changes nothing.
#include "../Exchange/ExchangeFixture.h"

#include <CDataObject.h>

#include <rapidcheck/gtest.h>

using namespace Automation;
using namespace VXDatabase;

// Named apart: the test sources of this folder are compiled as one.
namespace TaskResultRowsProperty {

class Scratch : public ExchangeFixture {
public:
    using ExchangeFixture::FilePath;
    using ExchangeFixture::Fill;
    using ExchangeFixture::NewFile;
    using ExchangeFixture::Rows;
    using ExchangeFixture::Text;
    using ExchangeFixture::WriteFile;
    void TestBody() override {}
};

// One row: for each value, its index in the values below, or -1 where the row leaves it out.
struct Row {
    int status, penalty, type, end;
};
const char* const kStatuses[] = {"NYP", "ABS", "DNF", "LO", "GOAL"};
const char* const kReached[] = {nullptr, nullptr, nullptr, "1", "2"};
const char* const kPenalties[] = {"", "-500", "-20", "5.5", "150", "-1200"};
const char* const kTypes[] = {"", "0", "1", "7"};
const char* const kEnds[] = {"", "11:00:00", "14:45:10", "15:30:00"};

QByteArray Element(const Row& row)
{
    QByteArray element = R"(<Pilot ID="81")";
    const auto add = [&](const char* name, const char* value) {
        if (value)
            element += QByteArray(" ") + name + "=\"" + value + "\"";
    };
    if (row.status >= 0) {
        add("Status", kStatuses[row.status]);
        add("TurnpointsReached", kReached[row.status]);
    }
    if (row.penalty >= 0)
        add("PenaltyValue", kPenalties[row.penalty]);
    if (row.type >= 0)
        add("PenaltyType", kTypes[row.type]);
    if (row.end >= 0)
        add("ESTime", kEnds[row.end]);
    return element + "/>";
}

// The first step whose outcome breaks the rule, as a sentence; empty when none does.
std::string Fault(const std::vector<Row>& rows)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.NewFile(QStringLiteral("c.mdb"));
    Scratch::Fill(*db);
    const QStringList columns = {"resStatus", "resTurnpointsReached", "resESTime", "resPenaltyValue", "resPenaltyType"};
    const auto stored = [&] { return Scratch::Text(Scratch::Rows(*db, "tblResult", columns)[0]); };
    const auto verdict = [&]() -> std::string {
        const ResultRules::Fault fault = ResultRules::CheckResult(*db->GetDataObject(QStringLiteral("doResult"), 121),
                                                                  ResultRules::ReadTaskRules(*db, 101));
        return fault.IsEmpty() ? std::string() : (fault.field + QStringLiteral(": ") + fault.rule).toStdString();
    };
    const QString path = scratch.FilePath(QStringLiteral("in.xml"));
    std::string fault;
    for (size_t i = 0; i < rows.size() && fault.empty(); ++i) {
        const QByteArray element = Element(rows[i]);
        Scratch::WriteFile(path, R"(<VEXALTaskResult><Task ID="101"><Pilots>)" + element
                                             + R"(</Pilots></Task></VEXALTaskResult>)");
        const std::string before = stored();
        try {
            db->ImportTaskResultFromXML(path, nullptr);
            if (const std::string why = verdict(); !why.empty())
                fault = "after " + element.toStdString() + " the stored result " + stored() + " is refused: " + why;
        } catch (const Error& error) {
            if (error.Number() != enumErrorImportXML)
                fault = element.toStdString() + " failed: " + error.Description().toStdString();
            else if (stored() != before)
                fault = element.toStdString() + " was refused and changed the result: " + stored();
        }
    }
    db->CloseDB();
    return fault;
}

} // namespace TaskResultRowsProperty

RC_GTEST_PROP(TaskResultRowsProperty, EveryStoredResultIsOneTheFormTakes, ())
{
    using TaskResultRowsProperty::Row;
    const auto index = [](int count) { return rc::gen::inRange(-1, count); };
    const std::vector<Row> rows = *rc::gen::container<std::vector<Row>>(
        *rc::gen::inRange<std::size_t>(1, 5),
        rc::gen::construct<Row>(index(5), index(6), index(4), index(4)));
    RC_ASSERT(TaskResultRowsProperty::Fault(rows) == std::string());
}

// Row sequences that show a fault by their steps: a penalty type changed alone after the value.
TEST(TaskResultRowsPropertyCases, FoundOrShownByTheirSteps)
{
    using TaskResultRowsProperty::Row;
    const struct {
        const char* name;
        std::vector<Row> rows;
    } cases[] = {
        {"a bonus of -500 points, then the type alone to percent", {{-1, 1, -1, -1}, {-1, -1, 1, -1}}},
        {"absent with -500 %, then in goal again", {{1, 1, 1, -1}, {4, -1, -1, 2}}},
        {"landed out, then in goal without its time", {{3, -1, -1, 0}, {4, -1, -1, -1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskResultRowsProperty::Fault(c.rows), std::string()) << c.name;
}
