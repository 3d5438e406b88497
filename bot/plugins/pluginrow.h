#pragma once
// One row of the console's plug-in or game list: what the library's information exports said,
// with the operator's command word and allowed groups.

#include <QString>

namespace mervok::plugins {

enum class PluginState { Enabled, Disabled, Incompatible };

struct PluginRow
{
    QString name;        // PluginName ("Название плагина")
    QString file;        // the library's file name with its extension ("Файл")
    QString version;     // PluginVersion
    QString author;      // PluginAuthor
    QString description; // PluginDiscreption
    QString command;     // the command word: Cmd of Plugins.ini, else PluginCmd
    QString groups;      // allowed groups, each name followed by ","
    QString kind;        // PluginType as listed
    PluginState state = PluginState::Enabled;

    bool enabled() const { return state == PluginState::Enabled; }
};

} // namespace mervok::plugins
