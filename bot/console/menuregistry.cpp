#include "menuregistry.h"

#include <algorithm>

namespace mervok::console {

const QStringList &MenuRegistry::designedOrder()
{
    static const QStringList order = {
        "Подключиться", "Отключиться", "Сменить статус", "Отправить соообщение", "Управление группами", "Плагины",
        "Сжать потребляемую память", "Тестовая отправка сообщений", "Проверка бота на наличие конфликтов и ошибок",
        "Сохранить изменения", "Мини-окно", "Проверить обновления", "О программе", "Свернуть в трей", "Выйти",
    };
    return order;
}

bool MenuRegistry::add(MenuRegistration entry)
{
    if (entry.id.isEmpty() || !entry.trigger || find(entry.id))
        return false;
    if (entry.order < 0) {
        const QString key = entry.parentCaption.isEmpty() ? entry.caption : entry.parentCaption;
        const int designed = int(designedOrder().indexOf(key));
        entry.order = designed >= 0 ? designed * 100 + int(m_entries.size()) : 10000 + int(m_entries.size());
    }
    m_entries.append(std::move(entry));
    return true;
}

QList<MenuRegistration> MenuRegistry::entries() const
{
    QList<MenuRegistration> out = m_entries;
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.order < b.order; });
    return out;
}

const MenuRegistration *MenuRegistry::find(const QString &id) const
{
    for (const auto &e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace mervok::console
