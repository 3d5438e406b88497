#include "pageregistry.h"

#include <algorithm>

#include <QHash>

namespace mervok::console {

const QStringList &PageRegistry::mainPages()
{
    static const QStringList pages = {
        QStringLiteral("Меню"),     QStringLiteral("Чат"),     QStringLiteral("Пользователи"),
        QStringLiteral("Комнаты"),  QStringLiteral("Настройки"), QStringLiteral("Команды"),
        QStringLiteral("Сервисы"),  QStringLiteral("Статистика"), QStringLiteral("Отчет"),
    };
    return pages;
}

QString PageRegistry::menuPage()
{
    return mainPages().first();
}

QStringList PageRegistry::designedOrder(const QString &mainPage)
{
    static const QHash<QString, QStringList> order = {
        {QStringLiteral("Чат"), {QStringLiteral("Онлайн"), QStringLiteral("Чат")}},
        {QStringLiteral("Настройки"),
         {"Настройки ICQ", "Соединение", "Основные настройки", "Сообщения", "Уведомления", "Установки",
          "Профили настроек", "Фильтр слов", "Ограничения", "Регистрация", "Настройка комнат", "Шаблоны",
          "Антифлуд", "Личные данные", "Анкеты пользователей", "Внешний вид", "Логи", "Черный список",
          "Белый список", "Данные по умолчанию", "База данных", "Отображение пользователей", "Информация о боте",
          "Рассылка сообщений", "Быстрые действия", "Поиск пользователей", "Список номеров", "Переменные",
          "Временный бан-лист", "Автоизменение групп"}},
        {QStringLiteral("Команды"),
         {"Основные", "Пользователи", "Настройки чата", "Комнаты", "Чат Бот", "Опросы", "Анекдоты", "Новости",
          "Поинты", "Редактирование профиля", "Данные пользователя", "Права доступа"}},
        {QStringLiteral("Сервисы"),
         {"Опросы", "Новости", "Список анекдотов", "Автоответчик", "Услуги", "Упоминания", "Книга жалоб",
          "Настройка и мониторинг", "Вопросы", "Свадьбы", "Игры", "Плагины", "Категории", "Импорт", "Список сайтов",
          "Магазины", "Настройки", "Переадресация", "Почта", "Дни Рождения", "Заметки", "Реклама", "Модули"}},
        {QStringLiteral("Статистика"),
         {"Цифры", "Графики", "Входящие", "Исходящие", "Использование команд", "Рекорды"}},
        {QStringLiteral("Отчет"), {"События", "Ошибки"}},
    };
    return order.value(mainPage);
}

bool PageRegistry::add(PageRegistration page)
{
    if (page.id.isEmpty() || !page.create || page.mainPage == menuPage() || !mainPages().contains(page.mainPage)
        || find(page.id))
        return false;
    if (page.order < 0) {
        const int designed = int(designedOrder(page.mainPage).indexOf(page.caption));
        // Captions outside the designed list follow it, in the order they were registered.
        page.order = designed >= 0 ? designed * 10 : 10000 + int(m_pages.size());
    }
    m_pages.append(std::move(page));
    return true;
}

QList<PageRegistration> PageRegistry::subPages(const QString &mainPage) const
{
    QList<PageRegistration> out;
    for (const auto &p : m_pages)
        if (p.mainPage == mainPage)
            out.append(p);
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.order < b.order; });
    return out;
}

const PageRegistration *PageRegistry::find(const QString &id) const
{
    for (const auto &p : m_pages)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace mervok::console
