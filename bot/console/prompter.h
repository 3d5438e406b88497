#pragma once
// The console's questions and notices to the operator, in one place so that tests can answer
// them instead of a person (the window never opens a message box directly).

#include <optional>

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
    // A line of text; nothing when the operator cancels.
    virtual std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label);
};

} // namespace mervok::console
