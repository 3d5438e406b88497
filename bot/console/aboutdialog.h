#pragma once
// "О программе": the program, its version and build, and the libraries it runs on with their
// licences.

#include <QDialog>
#include <QList>

namespace mervok::console {

struct UsedLibrary
{
    QString name;
    QString version; // as the running program finds it; empty when it cannot tell
    QString licence;
};

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // What the program is built with, and what it loads at run time.
    static QString buildText();
    static QList<UsedLibrary> libraries();
};

} // namespace mervok::console
