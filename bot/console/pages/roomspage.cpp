#include "roomspage.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "../pagecontext.h"
#include "../tablemodel.h"
#include "tablepageactions.h"
#include "../rooms/roomeditor.h"

namespace mervok::console {

RoomsPage::RoomsPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(new TableModel(*context.database, QStringLiteral("Rooms"), this))
    , m_grid(new QTableView)
{
    auto *warning = new QLabel(QStringLiteral("Редактировать данные при включенном чате не рекомендуется"));
    warning->setObjectName(QStringLiteral("lbRoomsNote"));
    warning->setProperty("role", QStringLiteral("warning"));
    m_grid->setObjectName(QStringLiteral("dbgRooms"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setDefaultSectionSize(110);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    TablePageActions::fitCaptions(*m_grid);

    const auto button = [](const QString &name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        return b;
    };
    auto *add = button(QStringLiteral("btnAddRoom"), QStringLiteral("Добавить комнату"));
    auto *remove = button(QStringLiteral("btnDeleteRoom"), QStringLiteral("Удалить комнату"));
    auto *edit = button(QStringLiteral("btnEditRoom"), QStringLiteral("Редактировать комнату"));
    connect(edit, &QPushButton::clicked, this, [this] { editSelected(); });
    auto *off = button(QStringLiteral("btnRoomsOff"), QStringLiteral("Отключить все комнаты"));
    auto *on = button(QStringLiteral("btnRoomsOn"), QStringLiteral("Включить все комнаты"));
    connect(add, &QPushButton::clicked, this, [this] { addRoom(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(off, &QPushButton::clicked, this, [this] { setAllEnabled(false); });
    connect(on, &QPushButton::clicked, this, [this] { setAllEnabled(true); });

    auto *actions = new QHBoxLayout;
    actions->addWidget(add);
    actions->addWidget(remove);
    actions->addWidget(edit);
    actions->addSpacing(12);
    actions->addWidget(off);
    actions->addWidget(on);
    actions->addStretch(1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(warning);
    col->addWidget(m_grid, 1);
    col->addLayout(actions);
}

void RoomsPage::editSelected()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid() || !m_context.engine)
        return;
    const int id = m_model->index(i.row(), m_model->columnOf(QStringLiteral("ID"))).data().toInt();
    RoomEditor editor(*m_context.engine, id, this);
    if (editor.isValid() && editor.exec() == QDialog::Accepted)
        m_model->refresh();
}

void RoomsPage::showEvent(QShowEvent *event)
{
    m_model->refresh();
    QWidget::showEvent(event);
}

void RoomsPage::addRoom()
{
    store::Table *t = m_context.table(QStringLiteral("Rooms"));
    if (!t || !t->isOpen())
        return;
    const qint64 keep = t->currentRowId();
    QString admin;
    if (store::Table *s = m_context.table(QStringLiteral("Settings")); s && s->isOpen())
        admin = s->text(QStringLiteral("Admin Nick"));
    t->append({{QStringLiteral("ID"), TablePageActions::nextId(*t)},
               {QStringLiteral("roomName"), QStringLiteral("Новая комната")},
               {QStringLiteral("roomDiscreption"), QStringLiteral("-")},
               {QStringLiteral("maxpeoples"), 50},
               {QStringLiteral("authorroom"), admin},
               {QStringLiteral("datecreated"), m_context.now().toString(Qt::ISODate)},
               {QStringLiteral("access"), 0},
               {QStringLiteral("enabled"), true},
               {QStringLiteral("roompassword"), QStringLiteral("0")},
               {QStringLiteral("messages"), QStringLiteral("-")},
               {QStringLiteral("icon"), 0},
               {QStringLiteral("moderator"), admin},
               {QStringLiteral("StartMsg"), QStringLiteral("Добро пожаловать!")},
               {QStringLiteral("roomType"), 0},
               {QStringLiteral("feedbackUIN"), 0}});
    if (keep)
        t->setCurrentRowId(keep);
    m_model->refresh();
}

void RoomsPage::deleteSelected()
{
    store::Table *t = m_context.table(QStringLiteral("Rooms"));
    const QModelIndex i = m_grid->currentIndex();
    if (!t || !i.isValid())
        return;
    TablePageActions::deleteRow(this, *m_context.prompter, *t, m_model->rowIdAt(i.row()),
                                QStringLiteral("Вы действительно хотите удалить комнату?"));
    m_model->refresh();
}

void RoomsPage::setAllEnabled(bool enabled)
{
    if (store::Table *t = m_context.table(QStringLiteral("Rooms")))
        TablePageActions::setOnEveryRow(*t, QStringLiteral("enabled"), enabled);
    m_model->refresh();
}

} // namespace mervok::console
