// The help quotes the program's own texts in double quotes: a message as the director sees it,
// a caption as it stands on a window. Each quote must be a text of the language files, or the
// director looks for a message the program no longer gives. Texts that are not the program's
// own (what a file holds, what an export writes, a format text) stand in <code> or <pre> and are
// not quotes. In a quote, "..." stands for what the program fills in, as %s does in the language
// file, and a quote may give whole sentences of a longer text, its last full stop left off.
#include <Profile/Profile.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString kPages = QStringLiteral(VX_SOURCE_DIR "/Data/Help/eng");
const QString kLanguageFiles = QStringLiteral(VX_SOURCE_DIR "/Data/Lang");
constexpr QChar kAny = QChar(0xFFFC); // stands for any text, in a quote or a language text

// The texts of one language file as the program reads them: every value of every section, with
// the tab mark read as the program reads it and the accelerator marks of captions taken out.
QStringList TextsOf(const QString& file)
{
    constexpr int kListSize = 1 << 20;
    QStringList texts;
    const QStringList sections =
        Profile::GetPrivateProfileString(std::nullopt, std::nullopt, QString(), kListSize, file).split(QChar(0), Qt::SkipEmptyParts);
    for (const QString& section : sections) {
        const QStringList keys =
            Profile::GetPrivateProfileString(section, std::nullopt, QString(), kListSize, file).split(QChar(0), Qt::SkipEmptyParts);
        for (const QString& key : keys) {
            // The program reads a text into 256 characters; what lies beyond never shows.
            QString text = Profile::GetPrivateProfileString(section, key, QString(), 256, file);
            text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
            texts << text;
        }
    }
    return texts;
}

QStringList LanguageTexts()
{
    QStringList texts;
    for (const QString& name : QDir(kLanguageFiles).entryList({QStringLiteral("VXLang*.eng")}, QDir::Files))
        texts << TextsOf(QDir(kLanguageFiles).filePath(name));
    return texts;
}

QString Simplified(QString text)
{
    return text.simplified();
}

// A text with its stand-ins for any text made one mark: %s in a language text, "..." in a quote.
QString WithMarks(QString text, const QString& standIn)
{
    return Simplified(text.replace(standIn, QString(kAny)));
}

// Whether some text fits both patterns, each of which may hold marks that stand for any text.
bool Fit(const QString& a, const QString& b)
{
    const qsizetype n = a.size(), m = b.size();
    // fits[i][j]: the rest of a from i and the rest of b from j have a text in common.
    std::vector<std::vector<char>> fits(size_t(n + 1), std::vector<char>(size_t(m + 1), 0));
    fits[size_t(n)][size_t(m)] = 1;
    for (qsizetype i = n; i >= 0; --i) {
        for (qsizetype j = m; j >= 0; --j) {
            if (i == n && j == m)
                continue;
            bool fit = false;
            if (i < n && a[i] == kAny)
                fit = fits[size_t(i + 1)][size_t(j)] || (j < m && fits[size_t(i)][size_t(j + 1)]);
            if (!fit && j < m && b[j] == kAny)
                fit = fits[size_t(i)][size_t(j + 1)] || (i < n && fits[size_t(i + 1)][size_t(j)]);
            if (!fit && i < n && j < m && a[i] != kAny && b[j] != kAny && a[i] == b[j])
                fit = fits[size_t(i + 1)][size_t(j + 1)];
            fits[size_t(i)][size_t(j)] = fit;
        }
    }
    return fits[0][0];
}

// The whole text and every run of its sentences, each also without its closing mark.
QStringList Parts(const QString& text)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.?!:])\\s+"));
    const QStringList sentences = text.split(sentenceEnd, Qt::SkipEmptyParts);
    QStringList parts;
    for (qsizetype first = 0; first < sentences.size(); ++first) {
        for (qsizetype last = first; last < sentences.size(); ++last) {
            const QString run = sentences.mid(first, last - first + 1).join(QLatin1Char(' '));
            parts << run;
            if (run.endsWith(QLatin1Char('.')) || run.endsWith(QLatin1Char(':')))
                parts << run.chopped(1);
        }
    }
    // A list of a drop-down box is one text of the file, its entries apart by ";".
    if (text.contains(QLatin1Char(';')))
        parts << text.split(QLatin1Char(';'));
    return parts;
}

// A text of its own, not only what the program fills in: a sentence that is a bare %s fits any quote.
bool HasWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool IsLanguageText(const QString& quote, const QStringList& texts)
{
    const QString pattern = WithMarks(quote, QStringLiteral("..."));
    if (!HasWords(pattern))
        return false;
    for (const QString& text : texts) {
        for (const QString& part : Parts(WithMarks(text, QStringLiteral("%s"))))
            if (HasWords(part) && Fit(pattern, part))
                return true;
    }
    return false;
}

struct Quote {
    QString page;
    QString text;
};

// The quotes of the pages' visible text, outside <code> and <pre>.
std::vector<Quote> QuotesOfThePages(QStringList& unbalanced)
{
    static const QRegularExpression literal(QStringLiteral("<(code|pre)\\b[^>]*>.*?</\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\"|\u201C([^\u201D]*)\u201D"));
    std::vector<Quote> quotes;
    for (const QString& name : QDir(kPages).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(QDir(kPages).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << name.toStdString() << " cannot be read";
        QString html = QString::fromUtf8(file.readAll());
        html.replace(literal, QStringLiteral(" "));
        // Each paragraph apart: a quote left open must not pair with the next one.
        for (const QString& paragraph : QTextDocumentFragment::fromHtml(html).toPlainText().split(QLatin1Char('\n'))) {
            if (paragraph.count(QLatin1Char('"')) % 2 != 0)
                unbalanced << name + QStringLiteral(": ") + paragraph;
            for (const QRegularExpressionMatch& m : quoted.globalMatch(paragraph))
                quotes.push_back({name, Simplified(m.captured(1) + m.captured(2))});
        }
    }
    return quotes;
}

TEST(HelpTexts, TheMatchOfAQuoteTakesStandInsOnBothSidesAndRefusesAnOldText)
{
    const QStringList texts = {
        QStringLiteral("The map zone must be a UTM zone from 1 to 60, a whole number without a band letter."),
        QStringLiteral("The ID %s belongs to %s already."),
        QStringLiteral("Do you want to delete the %s selected pilots?"),
        QStringLiteral("No printer is installed. Please install a printer to print or preview reports."),
        QStringLiteral("Nation;Region"),
        QStringLiteral("The settings cannot be saved: %s. Settings changed until then are lost."),
    };
    const struct {
        const char* quote;
        bool found;
    } cases[] = {
        {"The map zone must be a UTM zone from 1 to 60, a whole number without a band letter.", true},
        {"The map zone must be a number below 100, without a band letter", false}, // a text the program gave once
        {"The ID ... belongs to ... already.", true},
        {"Do you want to delete the 3 selected pilots?", true},
        {"Do you want to delete the 3 selected gliders?", false},
        {"No printer is installed", true},
        {"Please install a printer to print or preview reports.", true},
        {"printer is installed", false}, // a piece of a sentence is no text of the program
        {"Region", true},
        {"...", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLanguageText(QString::fromUtf8(c.quote), texts), c.found) << c.quote;
}

TEST(HelpTexts, EveryTextTheHelpQuotesIsOneOfTheLanguageFiles)
{
    const QStringList texts = LanguageTexts();
    ASSERT_GT(texts.size(), 1000) << "the language files were not read";
    QStringList unbalanced;
    const std::vector<Quote> quotes = QuotesOfThePages(unbalanced);
    EXPECT_TRUE(unbalanced.isEmpty()) << "a quote left open:\n" << unbalanced.join('\n').toStdString();
    // The pages quote dozens of messages and captions; far fewer means the quotes were not found.
    ASSERT_GT(quotes.size(), 40u);
    QStringList missing;
    for (const Quote& quote : quotes)
        if (!IsLanguageText(quote.text, texts))
            missing << quote.page + QStringLiteral(": \"") + quote.text + QLatin1Char('"');
    EXPECT_TRUE(missing.isEmpty()) << "quoted in the help, but no text of the program:\n"
                                   << missing.join('\n').toStdString();
}

} // namespace
