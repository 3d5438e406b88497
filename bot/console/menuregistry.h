#pragma once
// The entries of the main menu ("Меню"), registered by the features that own their actions, so an
// entry appears exactly when its action exists.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::console {

class PageContext;

struct MenuRegistration
{
    QString id;      // stable, ASCII: object name of the QAction
    QString caption; // as the operator reads it
    std::function<void(PageContext &)> trigger;
    bool checkable = false;
    QString parentCaption = {}; // the sub-menu it belongs to ("Плагины"), empty for the menu itself
    int order = -1;             // by default the designed order of the captions
};

class MenuRegistry
{
public:
    static const QStringList &designedOrder();

    bool add(MenuRegistration entry);
    QList<MenuRegistration> entries() const;
    const MenuRegistration *find(const QString &id) const;

private:
    QList<MenuRegistration> m_entries;
};

} // namespace mervok::console
