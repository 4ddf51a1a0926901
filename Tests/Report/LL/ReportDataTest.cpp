// How report names, types and texts are formed from sources and values.
#include <modReportData.h>

#include <Automation/Variant.h>
#include <Dao/DaoTypes.h>
#include <ReportKit/KitTypes.h>

#include <gtest/gtest.h>

using Automation::Variant;
using namespace modReportData;

namespace {

TEST(ReportNames, ComeFromTheWordAfterFrom)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rptPilot", "Pilot"},
        {"SELECT * FROM rptTaskTurnpoint", "TaskTurnpoint"},
        {"SELECT * FROM rptResultComment WHERE tasPk = 4", "ResultComment"},
        {"SELECT * FROM", "nown"},  // "Unknown" less three characters
        {"select * from rptPilot", "ect * from rptPilot"},  // "FROM" in capitals only
    };
    for (const auto& [source, prefix] : cases)
        EXPECT_EQ(Prefix(QString::fromLatin1(source)), QString::fromLatin1(prefix)) << source;
}

TEST(ReportValues, FormulaFieldsKeepZeroAndFalse)
{
    const std::tuple<Variant, const char*, int32_t> cases[] = {
        {Variant(0.0), " 0", ReportKit::kitTypeNumeric},
        {Variant(int32_t(0)), " 0", ReportKit::kitTypeNumeric},
        {Variant(false), "false", ReportKit::kitTypeBoolean},
        {Variant(true), "true", ReportKit::kitTypeBoolean},
        {Variant(-2.5), "-2.5", ReportKit::kitTypeNumeric},
        {Variant(62.5), " 62.5", ReportKit::kitTypeNumeric},
        {Variant::Null(), "", ReportKit::kitTypeText},
        {Variant(QStringLiteral("Hans")), "Hans", ReportKit::kitTypeText},
        {Variant(Automation::Date{45000.5}), " 45000.5", ReportKit::kitTypeDate},
    };
    for (const auto& [value, text, type] : cases) {
        EXPECT_EQ(VariantText(value), QString::fromLatin1(text)) << text;
        EXPECT_EQ(VarTypeToLL(value), type) << text;
    }
    EXPECT_EQ(NullToZero(Variant::Null()), 0.0);
    EXPECT_EQ(FieldTypeToLL(Dao::dbText), ReportKit::kitTypeText);
    EXPECT_EQ(FieldTypeToLL(Dao::dbMemo), ReportKit::kitTypeText);
    EXPECT_EQ(FieldTypeToLL(Dao::dbBoolean), ReportKit::kitTypeBoolean);
    EXPECT_EQ(FieldTypeToLL(Dao::dbDate), ReportKit::kitTypeDate);
    EXPECT_EQ(FieldTypeToLL(Dao::dbDouble), ReportKit::kitTypeNumeric);
}

} // namespace
