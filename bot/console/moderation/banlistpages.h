#pragma once
// The white list (one UIN per line, a plain text field) and the temporary ban list (the file's
// entries with "Обновить" and "Удалить").
//
// Depends on: the ban lists of the moderation feature, the page context.

#include "../formpage.h"

class QPlainTextEdit;
class QTreeWidget;

namespace mervok::moderation {
class BanLists;
}

namespace mervok::console {

class WhiteListPage : public FormPage
{
    Q_OBJECT
public:
    WhiteListPage(PageContext &context, moderation::BanLists &lists, QWidget *parent = nullptr);

private:
    moderation::BanLists &m_lists;
    QPlainTextEdit *m_text = nullptr;
};

class TempBanListPage : public FormPage
{
    Q_OBJECT
public:
    TempBanListPage(PageContext &context, moderation::BanLists &lists, QWidget *parent = nullptr);

    // "Обновить": the file as it is now, empty lines skipped.
    void reload();
    // "Удалить": the selected entry leaves the file.
    void removeSelected();

private:
    moderation::BanLists &m_lists;
    QTreeWidget *m_list = nullptr;
};

} // namespace mervok::console
