// The page view of the help window: a text browser that reads its pages and pictures out of the
// compressed help file instead of the file system.
#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

    void SetEngine(const QHelpEngineCore* engine) { m_engine = engine; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const QHelpEngineCore* m_engine = nullptr;
};
