#pragma once
// The "Настройки" sub-pages and groups whose options live in Settings.ini or only in the running
// engine: "Установки", and the message handling and command recognition of "Основные настройки".

namespace mervok::console {

class FormPage;
class PageRegistry;

void registerSettingsFilePages(PageRegistry &registry);
// The Settings.ini and engine groups of "Основные настройки", below its profile columns.
void addMainSettingsOptions(FormPage &form);

} // namespace mervok::console
