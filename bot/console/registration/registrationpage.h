#pragma once
// The "Регистрация" page: the stages and their texts, the nickname and completion options of the
// running bot, and the step-by-step questions with their editor.

#include "../formpage.h"

class QTreeWidget;

namespace mervok::registration {
class RegistrationService;
}

namespace mervok::console {

class RegistrationPage : public FormPage
{
public:
    // Without the service (a window with no bot behind it) the step list stays empty.
    RegistrationPage(PageContext &context, registration::RegistrationService *service);

    // The list as the service holds it.
    void fill();
    // Opens the step editor for step index; -1 adds a step at the end.
    void editStep(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    registration::RegistrationService *m_service;
    QTreeWidget *m_list = nullptr;
};

} // namespace mervok::console
