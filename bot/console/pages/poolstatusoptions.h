#pragma once
// The "Настройки ICQ" options that the account pools keep: the WebAware flag of the login status
// and the automatic status change.

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class FormPage;

// Adds their groups to the page; the controls change the pools' options directly.
void addPoolStatusOptions(FormPage &form, pools::PoolManager &pools);

} // namespace mervok::console
