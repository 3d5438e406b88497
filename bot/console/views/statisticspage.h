#pragma once
// The sub-page "Цифры": the traffic counters of this run as the engine keeps them, redrawn when
// the engine redraws them, with "Обнулить статистику".

#include <QHash>
#include <QWidget>

class QLabel;

namespace mervok::console {

class PageContext;

class StatisticsPage : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsPage(PageContext &context, QWidget *parent = nullptr);

    // The shown value of a counter by its label's object name ("lbIncomingMessages").
    QString valueText(const QString &name) const;
    void showCounters();

private:
    PageContext &m_context;
    QHash<QString, QLabel *> m_values;
};

} // namespace mervok::console
