#pragma once
// The console's questions and notices to the operator, in one place so that tests can answer
// them instead of a person (the window never opens a message box directly).

#include <QString>

class QWidget;

namespace mervok::console {

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual void inform(QWidget *parent, const QString &text);
    virtual void warn(QWidget *parent, const QString &title, const QString &text);
    // A Yes/No question; true for Yes.
    virtual bool ask(QWidget *parent, const QString &title, const QString &text);
};

} // namespace mervok::console
