#include "whitelistpage.h"

#include <QPlainTextEdit>

#include "../pagecontext.h"
#include "bot/moderation/banlists.h"
#include "bot/store/textfile.h"

namespace mervok::console {

WhiteListPage::WhiteListPage(PageContext &context, moderation::BanLists &lists, QWidget *parent)
    : FormPage(context, parent), m_lists(lists)
{
    group(QStringLiteral("Белый список"));
    note(QStringLiteral("По одному UIN в строке. Когда в \"Основных настройках\" выбрана обработка только от белого "
                        "списка, боту могут писать лишь эти номера."));
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("mWhiteList"));
    m_text->setPlainText(lists.whiteList().join(u'\n'));
    m_text->setTabChangesFocus(true);
    block(m_text, 1);
    // Every edit is the list at once: the file is written with the others at saving.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_lists.setWhiteList(store::splitLines(m_text->toPlainText())); });
    finish();
}

} // namespace mervok::console
