#include "bot/news/advertservice.h"

#include <QRandomGenerator>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::news {

using store::Users;

namespace {

const QString kTimeForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");

const store::ListViewFile &listForm()
{
    static const store::ListViewFile form(3, true);
    return form;
}

} // namespace

QString Advert::formatTime(const QDateTime &time)
{
    return time.toString(kTimeForm);
}

QDateTime Advert::parseTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), kTimeForm);
    if (!t.isValid()) // a time written without its seconds
        t = QDateTime::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy H:mm"));
    return t;
}

bool Advert::inPeriod(const QDateTime &now) const
{
    const QDateTime from = parseTime(start), to = parseTime(end);
    // An unreadable end of the period shows the advert to nobody rather than to everybody.
    return from.isValid() && to.isValid() && from <= now && now <= to;
}

QString AdvertService::formatList(const QList<Advert> &adverts)
{
    QString out;
    for (const Advert &a : adverts)
        out += listForm().formatLine({{a.variable, a.text, a.start, a.end}, a.available}) + QStringLiteral("\r\n");
    return out;
}

QList<Advert> AdvertService::parseList(const QString &text)
{
    QList<Advert> out;
    for (const store::ListViewFile::Row &row : listForm().parse(text))
        out.append({row.cells.value(0), row.cells.value(1), row.cells.value(2), row.cells.value(3), row.enabled});
    return out;
}

AdvertService::AdvertService(engine::Engine &engine)
    : m_engine(engine)
{
    engine.listFiles().add({QStringLiteral("AdsList.dat"), QStringLiteral("Services"),
                            [this](const QString &path) {
                                const std::optional<QString> text = store::readTextFile(path);
                                m_adverts = text ? parseList(*text) : QList<Advert>{};
                                return text.has_value();
                            },
                            [this](const QString &path) { return store::writeTextFileAtomic(path, formatList(m_adverts)); }});
    engine::Hooks &hooks = engine.hooks();
    const QString owner = QStringLiteral("adverts");
    hooks.advertAppendMode.set(owner, [this] { return serviceOn() && appendMode; });
    hooks.pickAdvert.set(owner, [this] { return pickAdvert(); });
    hooks.advertVariableMode.set(owner, [this] { return serviceOn() && !appendMode; });
    hooks.applyAdvertVariable.set(owner, [this](const QString &text, quint32 uin) { return replaceVariables(text, uin); });
}

QDateTime AdvertService::timeOf(const QString &text) const
{
    auto it = m_times.constFind(text);
    if (it == m_times.cend()) {
        if (m_times.size() > 1000) // times of adverts long edited away
            m_times.clear();
        it = m_times.insert(text, Advert::parseTime(text));
    }
    return *it;
}

bool AdvertService::inPeriod(const Advert &advert, const QDateTime &now) const
{
    const QDateTime from = timeOf(advert.start), to = timeOf(advert.end);
    return from.isValid() && to.isValid() && from <= now && now <= to;
}

bool AdvertService::serviceOn() const
{
    return m_engine.consoleOptions().useAds;
}

void AdvertService::setServiceOn(bool on)
{
    m_engine.consoleOptions().useAds = on;
}

bool AdvertService::save()
{
    return store::writeTextFileAtomic(m_engine.listFiles().pathOf(QStringLiteral("AdsList.dat")), formatList(m_adverts));
}

QString AdvertService::pickAdvert(int startRow)
{
    if (m_adverts.isEmpty())
        return {};
    if (startRow < 0 || startRow >= m_adverts.size())
        startRow = int(QRandomGenerator::global()->bounded(qsizetype(m_adverts.size())));
    const QDateTime now = m_engine.clock().now();
    for (int i = startRow; i < m_adverts.size(); ++i) {
        const Advert &a = m_adverts.at(i);
        if (a.available && inPeriod(a, now))
            return separator + u'\n' + a.text;
    }
    return {};
}

QString AdvertService::replaceVariables(const QString &text, quint32 uin)
{
    if (!serviceOn() || m_adverts.isEmpty())
        return text;
    const auto found = std::find_if(m_adverts.cbegin(), m_adverts.cend(), [&text](const Advert &a) {
        return a.available && !a.variable.isEmpty() && text.contains(a.variable);
    });
    // Most texts hold no variable: they go out without a look at the user's row.
    if (found == m_adverts.cend())
        return text;
    const store::Row user = m_engine.users().row(uin, {Users::canNoADS});
    if (!user || user.boolean(Users::canNoADS))
        return text;
    const QDateTime now = m_engine.clock().now();
    for (auto it = found; it != m_adverts.cend(); ++it) {
        const Advert &a = *it;
        if (!a.available || a.variable.isEmpty() || !text.contains(a.variable))
            continue;
        QString out = text;
        // One pass from left to right: the inserted text is not searched again.
        out.replace(a.variable, inPeriod(a, now) ? a.text : QString());
        return out;
    }
    return text;
}

} // namespace mervok::news
