#pragma once
/*
 * The contract between the Mervok bot and its plug-in libraries, in plain C.
 *
 * A plug-in is a shared library (spinlot.so on Linux, spinlot.dll on Windows) that the bot
 * loads from its Plugins, Games or Modules folder by file path. The bot looks every export
 * up by the exact name given below; a library without PluginName is not a plug-in.
 *
 * Texts
 * -----
 * Every 8-bit text that crosses the boundary is NUL-terminated and in the Windows-1251 code
 * page: the information exports, the parameter and message texts passed in, the answers
 * passed out and the player info. ExecuteDLL alone works in NUL-terminated UTF-16.
 *
 * Who allocates and who releases
 * ------------------------------
 * 1. Information exports (PluginType ... PluginCmd): the text belongs to the plug-in and stays
 *    valid while the library is loaded. The host copies it and never releases it.
 * 2. Texts passed in (the parameter of `command`, the message and the player info of RunGame,
 *    the text of ExecuteDLL): they belong to the host and are valid for the duration of the
 *    call only. The plug-in reads them and neither keeps nor releases them.
 * 3. Answer slots (PluginText, `command`, RunGame): the host passes the address of its slot,
 *    a `char *` that holds NULL (the empty text) or a string made by mervok_string_new. A
 *    plug-in that answers replaces the slot's content with mervok_string_assign, which
 *    releases what was there; a plug-in that leaves the slot alone leaves the host's value.
 *    After the call the slot's content belongs to the host, which releases it with
 *    mervok_string_free.
 * 4. ExecuteDLL's result: made by the plug-in with mervok_text16_new, released by the host
 *    with mervok_text16_free. NULL stands for the empty text.
 * Both sides use the allocator of the shared library mervok_plugin_api, which the bot and every
 * plug-in link, so a string made on one side can be released on the other.
 *
 * Folders
 * -------
 * A plug-in finds its files from the folder it was loaded from: the host loads it by absolute
 * path from <data folder>/Plugins, /Games or /Modules, and the plug-in takes the folder above
 * that one as the bot's data folder (logs, word lists) and its own folder for its parameter and
 * settings files.
 *
 * Objects
 * -------
 * The bot's application and main-window objects cross as opaque handles; a plug-in may only
 * pass them back or ignore them. ShowSettingsForm returns an opaque handle as well.
 *
 * Failures
 * --------
 * No exception ever leaves an export: a plug-in catches everything and answers with a text.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's interface version; a plug-in is compatible when PluginCore gives "3", "2" or "1"
 * and is listed but never called otherwise. */
#define MERVOK_PLUGIN_INTERFACE_VERSION 3
#define MERVOK_PLUGIN_OLDEST_COMPATIBLE_VERSION 1

/* Kinds returned by PluginType, with the folder the host looks for them in. */
#define MERVOK_KIND_REPLY "REPLY"             /* Plugins: PluginText on its command word */
#define MERVOK_KIND_ADVANCEDCMD "ADVANCEDCMD" /* Plugins: as REPLY */
#define MERVOK_KIND_CMD "CMD"                 /* Plugins: parameter file, then PluginText */
#define MERVOK_KIND_2REPLY "2REPLY"           /* Plugins: `command` with the parameter text */
#define MERVOK_KIND_FORM "FORM"               /* Plugins: PluginExec with the main window */
#define MERVOK_KIND_EXEC "EXEC"               /* Plugins: the command is consumed, nothing called */
#define MERVOK_KIND_MODULE "MODULE"           /* Modules: ExecuteDLL filters texts; the word filter's
                                                 module is Modules/Purifex.so (Purifex.dll on Windows) */
#define MERVOK_KIND_GAME "GAME"               /* Games: InitPlugin, RunGame, ShowSettingsForm, FinishPlugin */

/* The command word of a plug-in that takes no commands. */
#define MERVOK_NO_COMMAND "[MODULE]"

/*
 * The operator's settings of each plug-in, in Plugins/Plugins.ini, one section per library named
 * by its file name with the extension (e.g. [hostlook.so]): Cmd, the command word used instead
 * of PluginCmd (default: PluginCmd); Groups, the user groups allowed to use it, each name
 * followed by "," (default "Пользователи").
 */

/*
 * Parameter file of a CMD plug-in: Plugins/<library file name without its extension>.dat, one
 * line, the message without the command word and the one character after it. The host writes
 * it before every PluginText call; the plug-in reads it.
 *
 * Player info passed to RunGame: display name, "|", points in decimal, "|", the first letter
 * of the player's sex field in lower case ("м" or "ж").
 *
 * RunGame result: either a text for the player alone (the answer to "START"), or recipients
 * and a text: UINs in decimal, each followed by ";", then "|", then the text, for example
 * "111;222;|text". The host deletes every "$" from the result before using it; a result
 * without "|" from a move reaches nobody.
 */
#define MERVOK_RECIPIENT_END ';'
#define MERVOK_RECIPIENTS_END '|'
#define MERVOK_PLAYER_INFO_SEPARATOR '|'
#define MERVOK_GAME_START "START"

/*
 * "Standard" convention of the exports that take arguments in a fixed platform convention:
 * stdcall on 32-bit Windows, the platform default elsewhere.
 */
#if defined(_WIN32) && !defined(_WIN64)
#define MERVOK_STDCALL __stdcall
#else
#define MERVOK_STDCALL
#endif

/* Marks a plug-in's exports. */
#if defined(_WIN32)
#define MERVOK_PLUGIN_EXPORT __declspec(dllexport)
#else
#define MERVOK_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/* Opaque handles of the bot's objects. */
typedef struct MervokApplication MervokApplication;
typedef struct MervokMainWindow MervokMainWindow;
typedef struct MervokSettingsWindow MervokSettingsWindow;

/*
 * The exports, by name, as function pointer types for the host's look-up.
 *
 * Every plug-in:
 *   const char *PluginType(void);         kind, one of MERVOK_KIND_*
 *   const char *PluginCore(void);         interface version in decimal
 *   const char *PluginName(void);         display name
 *   const char *PluginVersion(void);      version text
 *   const char *PluginAuthor(void);       author
 *   const char *PluginDiscreption(void);  description (the export is spelled so)
 *   const char *PluginCmd(void);          command word with its leading "!", or "[MODULE]"
 */
typedef const char *(*MervokInfoFunction)(void);

/* REPLY, ADVANCEDCMD, CMD: void PluginText(char **answer); */
typedef void (*MervokPluginTextFunction)(char **answer);

/* 2REPLY: void command(const char *parameter, char **answer); */
typedef void (*MervokCommandFunction)(const char *parameter, char **answer);

/* FORM: void PluginExec(MervokMainWindow *mainWindow); */
typedef void (*MervokPluginExecFunction)(MervokMainWindow *mainWindow);

/*
 * GAME, MODULE: void MERVOK_STDCALL InitPlugin(MervokApplication *application);
 * Called more than once; the plug-in creates its state only when none exists.
 */
typedef void(MERVOK_STDCALL *MervokInitPluginFunction)(MervokApplication *application);

/*
 * GAME: void MERVOK_STDCALL RunGame(char **result, const char *message, uint32_t uin,
 *                                   const char *playerInfo);
 * One message of a player; the answer goes into the result slot in the format above.
 */
typedef void(MERVOK_STDCALL *MervokRunGameFunction)(char **result, const char *message, uint32_t uin,
                                                    const char *playerInfo);

/*
 * Optional: MervokSettingsWindow *ShowSettingsForm(void);
 * Creates the plug-in's settings window on the first call and shows it without waiting (the
 * plug-in shows it itself, since no toolkit object crosses). The result only tells the host
 * that there is a window: NULL means none (also when the host runs without a widget
 * application, e.g. headless). The host never dereferences it. Plug-ins with a window use the
 * host's Qt in the same process, so they must be built against the same Qt as the bot.
 */
typedef MervokSettingsWindow *(*MervokShowSettingsFormFunction)(void);

/* GAME: void FinishPlugin(void); closes the settings window and frees it. */
typedef void (*MervokFinishPluginFunction)(void);

/*
 * MODULE: uint16_t *MERVOK_STDCALL ExecuteDLL(const uint16_t *text);
 * Takes and returns UTF-16; the result is made with mervok_text16_new (NULL for empty).
 */
typedef uint16_t *(MERVOK_STDCALL *MervokExecuteDllFunction)(const uint16_t *text);

/* ---- The shared allocator (library mervok_plugin_api) ------------------------------------ */

#if defined(_WIN32)
#if defined(MERVOK_PLUGIN_API_BUILD)
#define MERVOK_PLUGIN_API __declspec(dllexport)
#else
#define MERVOK_PLUGIN_API __declspec(dllimport)
#endif
#else
#define MERVOK_PLUGIN_API __attribute__((visibility("default")))
#endif

/*
 * A new string holding a copy of `length` bytes of `text` and a closing NUL. The empty text is
 * NULL: a length of 0 gives NULL, and so does a failed allocation.
 */
MERVOK_PLUGIN_API char *mervok_string_new(const char *text, size_t length);

/* The length in bytes of a string made by mervok_string_new; 0 for NULL. */
MERVOK_PLUGIN_API size_t mervok_string_length(const char *string);

/* Releases a string made by mervok_string_new; NULL is allowed. */
MERVOK_PLUGIN_API void mervok_string_free(char *string);

/*
 * Stores a copy of `length` bytes of `text` in *slot and releases what the slot held before.
 * Returns 0 when the new string could not be made; the slot then holds NULL.
 */
MERVOK_PLUGIN_API int mervok_string_assign(char **slot, const char *text, size_t length);

/* The UTF-16 counterparts for ExecuteDLL; `length` counts 16-bit units. */
MERVOK_PLUGIN_API uint16_t *mervok_text16_new(const uint16_t *text, size_t length);
MERVOK_PLUGIN_API size_t mervok_text16_length(const uint16_t *text);
MERVOK_PLUGIN_API void mervok_text16_free(uint16_t *text);

#ifdef __cplusplus
}
#endif
