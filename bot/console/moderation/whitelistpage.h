#pragma once
// The white list page: one UIN per line in a plain text field, the list itself as it is typed.
//
// Depends on: the ban lists of the moderation feature, the page context.

#include "../formpage.h"

class QPlainTextEdit;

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

} // namespace mervok::console
