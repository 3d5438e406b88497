#pragma once
// The small always-on-top window "Статистика" at the bottom right of the screen with three
// counters: chat messages received, new users, users online.

#include <QWidget>

class QLabel;

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class MiniWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MiniWindow(engine::Engine &engine, QWidget *parent = nullptr);

    QString valueText(const QString &name) const;
    // Its designed place: top at screen height − height − 32, left at screen width − width − 2.
    void placeAtCorner();
    void showCounters();

signals:
    // The close button: the menu entry unchecks.
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    engine::Engine &m_engine;
    QLabel *m_chat;
    QLabel *m_newUsers;
    QLabel *m_online;
};

} // namespace mervok::console
