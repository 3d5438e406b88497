#include "paperstyle.h"

#include <QWidget>

namespace mervok::console {

void PaperStyle::apply(QWidget *view)
{
    view->setStyleSheet(QStringLiteral(
        "QAbstractItemView, QTextBrowser { background: #ffffff; color: #1a1a1a; alternate-background-color: #f3f5f8;"
        " selection-background-color: #cfe3ff; selection-color: #1a1a1a; }"));
}

} // namespace mervok::console
