#include "statisticspage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/engine.h"
#include "bot/engine/statistics.h"
#include "bot/engine/statistics.h"

namespace mervok::console {

namespace {

struct CounterRow
{
    const char *name;
    const char *caption;
};

constexpr CounterRow kChat[] = {
    {"lbUsersOnline", "Пользователей онлайн:"},
    {"lbChatMessages", "Сообщения чата (вход/выход):"},
    {"lbNewUsers", "Новых пользователей:"},
    {"lbUptime", "Время работы (мин:сек):"},
};
constexpr CounterRow kTraffic[] = {
    {"lbIncomingMessages", "Входящих сообщений:"},
    {"lbOutgoingMessages", "Исходящих сообщений:"},
    {"lbIncomingChars", "Входящих символов:"},
    {"lbTestChars", "Символов в тестовом окне:"},
};

} // namespace

StatisticsPage::StatisticsPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("tsNumbers"));
    const auto group = [this](const QString &title, const auto &rows) {
        auto *box = new QGroupBox(title);
        auto *grid = new QGridLayout(box);
        grid->setColumnStretch(1, 1);
        int r = 0;
        for (const CounterRow &row : rows) {
            auto *value = new QLabel(QStringLiteral("0"));
            value->setObjectName(QString::fromLatin1(row.name));
            QFont f = value->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.2);
            value->setFont(f);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(new QLabel(QString::fromUtf8(row.caption)), r, 0);
            grid->addWidget(value, r, 1);
            m_values.insert(value->objectName(), value);
            ++r;
        }
        return box;
    };
    auto *reset = new QPushButton(QStringLiteral("Обнулить статистику"));
    reset->setObjectName(QStringLiteral("btnResetStatistics"));
    connect(reset, &QPushButton::clicked, this, [this] { m_context.engine->statistics().reset(); });

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    columns->addWidget(group(QStringLiteral("Чат"), kChat));
    columns->addWidget(group(QStringLiteral("Сообщения"), kTraffic));
    layout->addLayout(columns);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(reset);
    layout->addLayout(bottom);
    layout->addStretch(1);

    engine::Statistics &stats = context.engine->statistics();
    connect(&stats, &engine::Statistics::countersChanged, this, &StatisticsPage::showCounters);
    connect(&stats, &engine::Statistics::uptimeChanged, this, &StatisticsPage::showCounters);
    connect(&stats, &engine::Statistics::chartPoint, this, &StatisticsPage::showCounters);
    connect(context.engine, &engine::Engine::messageProcessed, this, &StatisticsPage::showCounters);
    showCounters();
}

QString StatisticsPage::valueText(const QString &name) const
{
    const QLabel *label = m_values.value(name);
    return label ? label->text() : QString();
}

void StatisticsPage::showCounters()
{
    engine::Engine &engine = *m_context.engine;
    const engine::Counters &c = engine.statistics().counters();
    const auto set = [this](const char *name, const QString &text) {
        if (QLabel *label = m_values.value(QString::fromLatin1(name)))
            label->setText(text);
    };
    set("lbUsersOnline", QString::number(engine.onlineList().size()));
    set("lbChatMessages", QStringLiteral("Сообщения чата (%1/%2)").arg(c.chatLinesIn).arg(c.chatLinesOut));
    set("lbNewUsers", QString::number(c.newUsers));
    set("lbUptime", engine.statistics().uptimeText());
    set("lbIncomingMessages", QString::number(c.incomingMessages));
    set("lbOutgoingMessages", QString::number(c.outgoingMessages));
    set("lbIncomingChars", QString::number(c.incomingChars) + QStringLiteral(" символов"));
    set("lbTestChars", QString::number(c.testChars) + QStringLiteral(" символов"));
}

} // namespace mervok::console
