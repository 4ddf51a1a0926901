// Numbered errors and their chain text.
#include <Automation/Error.h>
#include <Automation/QuotedValue.h>

#include <gtest/gtest.h>

using namespace Automation;

namespace {

TEST(Error, ChainTextNamesNumberSourceAndDescription)
{
    EXPECT_EQ(ErrorText(Error(3021, "S", "D")), "<Error/3021/S/D>");
    EXPECT_EQ(ErrorText(Error(vbObjectError + 516, "VXDatabase.CDatabase.GetDataObject", "x")),
              "<Error/-2147220988/VXDatabase.CDatabase.GetDataObject/x>");
    EXPECT_EQ(vbObjectError + 513, -2147220991);
}

TEST(Error, RuntimeNumbersCarryTheirStandardText)
{
    EXPECT_EQ(Error(errOverflow).Description(), "Overflow");
    EXPECT_EQ(Error(errTypeMismatch).Description(), "Type mismatch");
    EXPECT_EQ(Error(errOverflow, "Src", "own").Description(), "own");
    try {
        Raise(errInvalidUseOfNull, "VXDatabase.modTools.Test");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 94);
        EXPECT_EQ(e.Source(), "VXDatabase.modTools.Test");
        EXPECT_EQ(e.Description(), "Invalid use of Null");
    }
}

// The system's own error passes unchanged; any other exception becomes internal error 51.
TEST(Error, OnlyOwnErrorsLeaveAGuardedOperation)
{
    try {
        OwnErrorsOnly(QStringLiteral("Guard"),
                      [] { Raise(errOverflow, QStringLiteral("Inner"), QStringLiteral("own")); });
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), errOverflow);
        EXPECT_EQ(e.Source(), "Inner");
    }
    try {
        OwnErrorsOnly(QStringLiteral("Guard"), [] { return std::string().at(3); });
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), errInternal);
        EXPECT_EQ(e.Source(), "Guard");
        EXPECT_TRUE(e.Description().startsWith("Internal error: ")) << e.Description().toStdString();
    }
    try {
        OwnErrorsOnly(QStringLiteral("Guard"), [] { throw 42; });
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), errInternal);
    }
    EXPECT_EQ(OwnErrorsOnly(QStringLiteral("Guard"), [] { return 7; }), 7);
}

} // namespace

// What a message shows of a chain: the texts of every level in their order, nothing of the heads;
// a text that only looks like part of a chain stays as it is.
TEST(Error, ReadableTextDropsTheChainsHeadsAndKeepsEveryLevelsText)
{
    const Automation::Error inner(5, QStringLiteral("Lib.Field.Set"), QStringLiteral("The value is too long."));
    const Automation::Error middle(-2147220964, QStringLiteral("Lib.Import.Step"),
                                   QStringLiteral("The element 'a>b' (line 3): ") + Automation::ErrorText(inner));
    const struct {
        QString description, readable;
    } cases[] = {
        {QStringLiteral("Plain text."), QStringLiteral("Plain text.")},
        {Automation::ErrorText(inner), QStringLiteral("The value is too long.")},
        {Automation::ErrorText(middle), QStringLiteral("The element 'a>b' (line 3): The value is too long.")},
        {QStringLiteral("Failed: ") + Automation::ErrorText(Automation::Error(7, QString(), QStringLiteral("x > y"))),
         QStringLiteral("Failed: x > y")},
        // A head without its closer is no chain the program made.
        {QStringLiteral("<Error/5/src/open"), QStringLiteral("<Error/5/src/open")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Automation::ReadableErrorText(c.description), c.readable) << c.description.toStdString();
}

// The first cause of a chain: its own number, source and text, whatever wraps it and whatever
// its text holds; an error without a chain is its own first cause.
TEST(Error, InnermostCauseIsTheLevelTheOthersWrap)
{
    const Automation::Error disk(-2147217911, QStringLiteral("DBEngine"), QStringLiteral("Disk full (a > b)."));
    const Automation::Error compress(-2147220963, QStringLiteral("CDatabase.Compress"),
                                     QStringLiteral("Cannot compress 'x.mdb': ") + Automation::ErrorText(disk));
    const Automation::Error window(5, QStringLiteral("Window"),
                                   QStringLiteral("Failed: ") + Automation::ErrorText(compress));
    const struct {
        const char* name;
        Automation::Error error;
        int32_t number;
        QString source, text;
    } cases[] = {
        {"no chain", disk, disk.Number(), disk.Source(), disk.Description()},
        {"one level", compress, disk.Number(), disk.Source(), disk.Description()},
        {"two levels", window, disk.Number(), disk.Source(), disk.Description()},
        {"an empty source", Automation::Error(9, QStringLiteral("Top"),
                                               Automation::ErrorText(Automation::Error(7, QString(), QStringLiteral("gone")))),
         7, QString(), QStringLiteral("gone")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Automation::Error cause = Automation::InnermostCause(c.error);
        EXPECT_EQ(cause.Number(), c.number);
        EXPECT_EQ(cause.Source(), c.source);
        EXPECT_EQ(cause.Description(), c.text);
    }
}

// A message quotes a value from outside whole when it is short and by its beginning otherwise,
// never cutting a character of two code units in half.
TEST(QuotedValue, AMessageQuotesTheBeginningOfALongValue)
{
    const QString exact(kQuotedCharacters, QLatin1Char('a'));
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two code units
    const struct {
        const char* what;
        QString value;
        QString quoted;
    } cases[] = {
        {"empty", {}, {}},
        {"short", "Walchsee", "Walchsee"},
        {"as long as quoted whole", exact, exact},
        {"one character more", exact + 'b', exact + "..."},
        {"millions of characters", QString(9'600'000, QLatin1Char('x')),
         QString(kQuotedCharacters, QLatin1Char('x')) + "..."},
        {"a pair of code units at the cut", exact.first(kQuotedCharacters - 1) + clef + "tail",
         exact.first(kQuotedCharacters - 1) + "..."},
        {"a pair of code units just inside", exact.first(kQuotedCharacters - 2) + clef + "tail",
         exact.first(kQuotedCharacters - 2) + clef + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteBeginning(c.value), c.quoted) << c.what;
}
