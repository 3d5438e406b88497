#pragma once
// The "Внешний вид" page: the skin switch and choice (settings file) and staying on top (profile).

#include "../formpage.h"

class QComboBox;

namespace mervok::console {

class AppearancePage : public FormPage
{
    Q_OBJECT
public:
    explicit AppearancePage(PageContext &context, QWidget *parent = nullptr);

    // Applies the skin options as they are now to the application and the main window.
    static void applySkin(PageContext &context);

private:
    QComboBox *m_skins;
};

} // namespace mervok::console
