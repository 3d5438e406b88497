#include "errorlistpage.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bot/console/imagelist.h"
#include "bot/console/mainwindow.h"
#include "bot/console/markupdelegate.h"
#include "bot/diagnostics/errorlist.h"
#include "linemodel.h"
#include "paperstyle.h"

namespace mervok::console {

ErrorListPage::ErrorListPage(diagnostics::ErrorList &list, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_errors(list)
    , m_actions(std::move(actions))
    , m_model(new LineModel([&list] { return list.lineCount(); }, [&list](int row) { return list.line(row); }, this))
    , m_list(new QListView)
    , m_delegate(new MarkupDelegate(this))
{
    setObjectName(QStringLiteral("tsErrors"));
    m_list->setObjectName(QStringLiteral("ErrorList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setAlternatingRowColors(true);
    m_list->setWordWrap(true);
    PaperStyle::apply(m_list);
    m_list->setResizeMode(QListView::Adjust);

    connect(&list, &diagnostics::ErrorList::lineAdded, this, [this] { m_model->linesAppended(); });
    connect(&list, &diagnostics::ErrorList::lineRemoved, this, [this](int row) { m_model->lineRemoved(row); });
    connect(&list, &diagnostics::ErrorList::cleared, this, [this] { m_model->linesReset(); });
    connect(&list, &diagnostics::ErrorList::captionChanged, this, &ErrorListPage::setTabCaption);
    connect(&list, &diagnostics::ErrorList::errorTabRequested, this, [this] {
        if (auto *window = qobject_cast<MainWindow *>(this->window()))
            window->showSubPage(QStringLiteral("report.errors"));
    });
    connect(m_delegate, &MarkupDelegate::linkActivated, this, [this](const QString &href) { activateLink(href); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) { showEntry(index.row()); });

    auto *check = new QPushButton(ImageList::instance().pixmap(ImageList::Warning),
                                  QStringLiteral("Проверка бота на наличие ошибок"));
    check->setObjectName(QStringLiteral("btnCheckErrors"));
    check->setEnabled(bool(m_actions.check));
    connect(check, &QPushButton::clicked, this, [this] {
        if (m_actions.check)
            m_actions.check();
    });
    auto *bar = new QHBoxLayout;
    bar->addWidget(check);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_list, 1);
}

void ErrorListPage::activateLink(const QString &href)
{
    if (m_actions.repair)
        m_actions.repair(href);
}

void ErrorListPage::showEntry(int row)
{
    if (row >= 0 && row < m_errors.lineCount() && m_actions.show)
        m_actions.show(diagnostics::ErrorList::plainText(m_errors.line(row)));
}

void ErrorListPage::setTabCaption(const QString &caption)
{
    for (QWidget *p = parentWidget(); p; p = p->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            // The page may sit in a stack or frame inside the tab: find the tab that holds it.
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(this) || tabs->widget(i) == this)
                    tabs->setTabText(i, caption);
            }
            break;
        }
    }
    emit captionChanged(caption);
}

} // namespace mervok::console
