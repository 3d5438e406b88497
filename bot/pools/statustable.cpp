#include "bot/pools/statustable.h"

#include <array>

namespace mervok::pools {

namespace {

struct StatusRow
{
    const char16_t *caption;
    quint32 code;
};

constexpr std::array<StatusRow, 11> kStatuses = {{
    {u"В сети", 0x00000000},
    {u"Готов поболтать", 0x00000020},
    {u"Злой", 0x10003000},
    {u"Депрессия", 0x10004000},
    {u"Дома", 0x10005000},
    {u"На работе", 0x10006000},
    {u"Кушаю", 0x10002001},
    {u"Отошел", 0x00000001},
    {u"Недоступен", 0x10000004},
    {u"Занят", 0x10000010},
    {u"Не беспокоить", 0x10000002},
}};

constexpr std::array<const char16_t *, 38> kXStatuses = {
    u"Нет",      u"Злой",       u"Водные процедуры", u"Устал",   u"Вечеринка", u"Пиво",     u"Думаю",
    u"Кушаю",    u"Телевизор",  u"С Друзьями",       u"Кофе",    u"Слушаю музыку", u"Дела", u"Кино",
    u"Весело",   u"Телефон",    u"Играю",            u"Учеба",   u"Магазин",   u"Болею",    u"Сплю",
    u"Развлекаюсь", u"Интернет", u"Работаю",         u"Печатаю", u"Пикник",    u"КПК",      u"Мобила",
    u"Сплю",     u"Туалет",     u"Курю",             u"Секс",    u"Вопрос",    u"В пути",   u"Сердце",
    u"Поиск",    u"Любовь",     u"Журнал",
};

} // namespace

int StatusTable::statusCount()
{
    return int(kStatuses.size());
}

QString StatusTable::statusCaption(int index)
{
    if (index < 0 || index >= statusCount())
        return {};
    return QString::fromUtf16(kStatuses[size_t(index)].caption);
}

quint32 StatusTable::statusCodeOf(int index)
{
    if (index < 0 || index >= statusCount())
        return kStatuses[0].code;
    return kStatuses[size_t(index)].code;
}

QStringList StatusTable::statusCaptions()
{
    QStringList list;
    for (int i = 0; i < statusCount(); ++i)
        list.append(statusCaption(i));
    return list;
}

int StatusTable::xStatusCount()
{
    return int(kXStatuses.size());
}

QString StatusTable::xStatusCaption(int number)
{
    if (number < 0 || number >= xStatusCount())
        return {};
    return QString::fromUtf16(kXStatuses[size_t(number)]);
}

QStringList StatusTable::xStatusCaptions()
{
    QStringList list;
    for (int i = 0; i < xStatusCount(); ++i)
        list.append(xStatusCaption(i));
    return list;
}

} // namespace mervok::pools
