#pragma once
// What the window tests build around a running bot: a prompter that answers in place of the
// operator and keeps what it was told, and the window with its pages and menu made the way
// runWindow makes them. A test's session makes the engine and its view, then calls build().

#include <memory>

#include <QStringList>

#include "bot/console/consolepages.h"
#include "bot/console/engineview.h"
#include "bot/console/mainwindow.h"
#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/prompter.h"

class RecordingPrompter : public mervok::console::Prompter
{
public:
    void inform(QWidget *, const QString &text) override { shown << text; }
    void warn(QWidget *, const QString &, const QString &text) override { shown << text; }
    bool ask(QWidget *, const QString &title, const QString &text) override
    {
        askedTitles << title;
        asked << text;
        return answer;
    }
    QStringList shown;       // what inform and warn said
    QStringList asked;       // the questions, in order
    QStringList askedTitles; // their captions, in the same order
    bool answer = true;
};

struct WindowParts
{
    RecordingPrompter prompter;
    mervok::console::PageContext context;
    mervok::console::PageRegistry pages;
    mervok::console::MenuRegistry menu;
    std::unique_ptr<mervok::console::MainWindow> window;

    void build(mervok::console::EngineView &view)
    {
        view.attach(context);
        context.prompter = &prompter;
        mervok::console::registerConsolePages(pages, menu);
        window = std::make_unique<mervok::console::MainWindow>(context, pages, menu);
    }
    // The window on screen at the size the views are driven at; the context knows it as its window.
    void show()
    {
        context.window = window.get();
        window->resize(1000, 700);
        window->show();
    }
    // Shows the sub-page id and returns it, or the first T inside it.
    template<class T>
    T *page(const QString &id)
    {
        window->showSubPage(id);
        QWidget *w = window->page(id);
        return w ? (qobject_cast<T *>(w) ? qobject_cast<T *>(w) : w->findChild<T *>()) : nullptr;
    }
};
