#include "prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace mervok::console {

void Prompter::inform(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void Prompter::warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title.isEmpty() ? QApplication::applicationName() : title, text);
}

bool Prompter::ask(QWidget *parent, const QString &title, const QString &text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace mervok::console
