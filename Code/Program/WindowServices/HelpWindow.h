// The program's one help window: the pages of the compressed help file chosen at start-up, with
// the tabs Contents, Index and Search beside the page. A topic is asked for by its identifier: a
// help context number written as decimal text, or a window's form class name for the windows
// without a number; a topic without a page shows the contents page with a line saying so.
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

class QHelpEngine;
namespace Ui {
class HelpWindow;
}

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Contents, Index, Search };

    // The window over the help file, made on first use; a different file (the language changed)
    // makes it anew. Null, after saying why in a message box, when the file cannot be read.
    static HelpWindow* Open(const QString& helpFile);
    // The window when it has been made, else null.
    static HelpWindow* Instance();

    ~HelpWindow() override;

    // Shows the topic's page (at its anchor); false when the help has none, after showing the
    // contents page with the missing topic's line above it.
    bool ShowTopic(const QString& topic);
    void ShowTab(Tab tab);
    // The page of a topic, empty when the help has none.
    QUrl PageOf(const QString& topic) const;

    QString HelpFile() const { return m_helpFile; }
    QUrl CurrentPage() const;
    Tab CurrentTab() const;
    // The line above the page when the topic asked for had none; empty otherwise.
    QString MissingTopicLine() const;
    QHelpEngine& Engine() { return *m_engine; }

private:
    explicit HelpWindow(const QString& helpFile);
    bool Load();
    void Present();
    void PlaceOnScreen();
    void ShowPage(const QUrl& page);

    std::unique_ptr<Ui::HelpWindow> ui;
    QString m_helpFile;
    QString m_namespace;
    // The collection, the search index and the engine's settings live apart from the
    // application folder, which may be read-only, and apart from other running copies.
    QTemporaryDir m_collectionFolder;
    QHelpEngine* m_engine = nullptr;
    // Whether the window has had its first place.
    bool m_placed = false;
};
