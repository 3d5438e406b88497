#pragma once
// The "Настройки" sub-pages and groups whose options live in Settings.ini or only in the running
// engine: "Установки", and the message handling and command recognition of "Основные настройки".

#include <QString>

namespace mervok::console {

class FormPage;
class PageRegistry;

void registerSettingsFilePages(PageRegistry &registry);
// The Settings.ini and engine groups of "Основные настройки", below its profile columns.
void addMainSettingsOptions(FormPage &form);
// The Settings.ini groups of a profile-column sub-page (queues, log packing, black-list answer,
// room lists), below its profile columns; nothing for a page without such options.
void addFileOptions(FormPage &form, const QString &pageId);

} // namespace mervok::console
