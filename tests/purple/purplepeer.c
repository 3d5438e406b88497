/* mervok-purple-peer: libpurple's ICQ protocol as a peer for the tests, without a user interface.
 *   mervok-purple-peer PLUGIN_DIR USER_DIR UIN PASSWORD HOST PORT
 * Commands on standard input, one per line:
 *   send UIN TEXT | add UIN | status UIN | away | quit
 * Events on standard output, one per line:
 *   SIGNED_ON | ERROR TEXT | IM UIN TEXT | BUDDY UIN STATUS-ID | STATUS UIN STATUS-ID
 * Texts escape "\n" and "\\". */

#include <glib.h>
#include <purple.h>
#include <stdio.h>
#include <string.h>

#define UI_ID "mervok-peer"

static PurpleAccount *account;
static GMainLoop *loop;

static void emit_line(const char *kind, const char *a, const char *b)
{
    GString *line = g_string_new(kind);
    if (a) {
        g_string_append_c(line, ' ');
        g_string_append(line, a);
    }
    if (b) {
        g_string_append_c(line, ' ');
        for (const char *p = b; *p; ++p) {
            if (*p == '\n')
                g_string_append(line, "\\n");
            else if (*p == '\\')
                g_string_append(line, "\\\\");
            else if (*p != '\r')
                g_string_append_c(line, *p);
        }
    }
    printf("%s\n", line->str);
    fflush(stdout);
    g_string_free(line, TRUE);
}

/* --- event loop on GLib ------------------------------------------------------------------- */

typedef struct {
    PurpleInputFunction function;
    guint result;
    gpointer data;
} InputClosure;

static gboolean input_dispatch(GIOChannel *source, GIOCondition condition, gpointer data)
{
    InputClosure *closure = data;
    int cond = 0;
    if (condition & (G_IO_IN | G_IO_HUP | G_IO_ERR))
        cond |= PURPLE_INPUT_READ;
    if (condition & (G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL))
        cond |= PURPLE_INPUT_WRITE;
    closure->function(closure->data, g_io_channel_unix_get_fd(source), cond);
    return TRUE;
}

static guint input_add(gint fd, PurpleInputCondition condition, PurpleInputFunction function, gpointer data)
{
    InputClosure *closure = g_new0(InputClosure, 1);
    int cond = 0;
    closure->function = function;
    closure->data = data;
    if (condition & PURPLE_INPUT_READ)
        cond |= G_IO_IN | G_IO_HUP | G_IO_ERR;
    if (condition & PURPLE_INPUT_WRITE)
        cond |= G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL;
    GIOChannel *channel = g_io_channel_unix_new(fd);
    closure->result = g_io_add_watch_full(channel, G_PRIORITY_DEFAULT, cond, input_dispatch, closure, g_free);
    g_io_channel_unref(channel);
    return closure->result;
}

static PurpleEventLoopUiOps eventloop_ops = {
    g_timeout_add, g_source_remove, input_add, g_source_remove, NULL, g_timeout_add_seconds, NULL, NULL, NULL,
};

/* --- requests: answered with their default, as a user clicking OK would ------------------- */

typedef struct {
    GCallback cb;
    void *user_data;
    char *value;
    int action;
    gboolean is_input;
} Deferred;

static gboolean run_deferred(gpointer data)
{
    Deferred *d = data;
    if (d->is_input)
        ((PurpleRequestInputCb)d->cb)(d->user_data, d->value);
    else if (d->cb)
        ((PurpleRequestActionCb)d->cb)(d->user_data, d->action);
    g_free(d->value);
    g_free(d);
    return FALSE;
}

static void *request_input(const char *title, const char *primary, const char *secondary, const char *default_value,
                           gboolean multiline, gboolean masked, gchar *hint, const char *ok_text, GCallback ok_cb,
                           const char *cancel_text, GCallback cancel_cb, PurpleAccount *acct, const char *who,
                           PurpleConversation *conv, void *user_data)
{
    (void)title; (void)primary; (void)secondary; (void)multiline; (void)masked; (void)hint; (void)ok_text;
    (void)cancel_text; (void)cancel_cb; (void)acct; (void)who; (void)conv;
    Deferred *d = g_new0(Deferred, 1);
    d->cb = ok_cb;
    d->user_data = user_data;
    d->value = g_strdup(default_value && *default_value ? default_value : "Please authorize me");
    d->is_input = TRUE;
    g_idle_add(run_deferred, d);
    return NULL;
}

static void *request_action(const char *title, const char *primary, const char *secondary, int default_action,
                            PurpleAccount *acct, const char *who, PurpleConversation *conv, void *user_data,
                            size_t action_count, va_list actions)
{
    (void)title; (void)primary; (void)secondary; (void)acct; (void)who; (void)conv;
    Deferred *d = g_new0(Deferred, 1);
    for (size_t i = 0; i < action_count; ++i) {
        va_arg(actions, const char *);
        GCallback cb = va_arg(actions, GCallback);
        if ((int)i == (default_action < 0 ? 0 : default_action))
            d->cb = cb;
    }
    d->user_data = user_data;
    d->action = default_action < 0 ? 0 : default_action;
    g_idle_add(run_deferred, d);
    return NULL;
}

static PurpleRequestUiOps request_ops = {
    request_input, NULL, request_action, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
};

/* --- signals ------------------------------------------------------------------------------ */

static void signed_on(PurpleConnection *gc, gpointer data)
{
    (void)gc; (void)data;
    emit_line("SIGNED_ON", NULL, NULL);
}

static void connection_error(PurpleConnection *gc, PurpleConnectionError err, const gchar *desc, gpointer data)
{
    (void)gc; (void)err; (void)data;
    emit_line("ERROR", NULL, desc);
}

static void received_im(PurpleAccount *acct, char *sender, char *message, PurpleConversation *conv,
                        PurpleMessageFlags flags, gpointer data)
{
    (void)acct; (void)conv; (void)flags; (void)data;
    /* libpurple hands over HTML; the tests compare plain text. */
    char *plain = purple_markup_strip_html(message);
    emit_line("IM", sender, plain);
    g_free(plain);
}

static void buddy_status_changed(PurpleBuddy *buddy, PurpleStatus *old, PurpleStatus *now, gpointer data)
{
    (void)old; (void)data;
    emit_line("BUDDY", purple_buddy_get_name(buddy), purple_status_get_id(now));
}

static void buddy_signed_on(PurpleBuddy *buddy, gpointer data)
{
    (void)data;
    PurpleStatus *status = purple_presence_get_active_status(purple_buddy_get_presence(buddy));
    emit_line("BUDDY", purple_buddy_get_name(buddy), purple_status_get_id(status));
}

/* --- commands ----------------------------------------------------------------------------- */

static char *unescape(const char *text)
{
    GString *out = g_string_new(NULL);
    for (const char *p = text; *p; ++p) {
        if (*p == '\\' && p[1]) {
            ++p;
            g_string_append_c(out, *p == 'n' ? '\n' : *p);
        } else {
            g_string_append_c(out, *p);
        }
    }
    return g_string_free(out, FALSE);
}

static void run_command(const char *line)
{
    PurpleConnection *gc = purple_account_get_connection(account);
    if (g_str_has_prefix(line, "send ")) {
        char **parts = g_strsplit(line + 5, " ", 2);
        if (parts[0] && parts[1] && gc) {
            char *text = unescape(parts[1]);
            char *html = g_markup_escape_text(text, -1);
            serv_send_im(gc, parts[0], html, 0);
            g_free(html);
            g_free(text);
        }
        g_strfreev(parts);
    } else if (g_str_has_prefix(line, "add ")) {
        const char *who = line + 4;
        PurpleGroup *group = purple_find_group("Buddies");
        if (!group) {
            group = purple_group_new("Buddies");
            purple_blist_add_group(group, NULL);
        }
        PurpleBuddy *buddy = purple_buddy_new(account, who, NULL);
        purple_blist_add_buddy(buddy, NULL, group, NULL);
        purple_account_add_buddy(account, buddy);
    } else if (g_str_has_prefix(line, "status ")) {
        PurpleBuddy *buddy = purple_find_buddy(account, line + 7);
        const char *id = "unknown";
        if (buddy)
            id = purple_status_get_id(purple_presence_get_active_status(purple_buddy_get_presence(buddy)));
        emit_line("STATUS", line + 7, id);
    } else if (strcmp(line, "away") == 0) {
        purple_account_set_status(account, "away", TRUE, NULL);
    } else if (strcmp(line, "quit") == 0) {
        g_main_loop_quit(loop);
    }
}

static gboolean stdin_ready(GIOChannel *source, GIOCondition condition, gpointer data)
{
    (void)condition; (void)data;
    gchar *line = NULL;
    gsize len = 0;
    GIOStatus status = g_io_channel_read_line(source, &line, &len, NULL, NULL);
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
        g_main_loop_quit(loop);
        return FALSE;
    }
    if (line) {
        g_strchomp(line);
        run_command(line);
        g_free(line);
    }
    return TRUE;
}

int main(int argc, char **argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: %s PLUGIN_DIR USER_DIR UIN PASSWORD HOST PORT\n", argv[0]);
        return 2;
    }
    static int handle;
    loop = g_main_loop_new(NULL, FALSE);
    purple_util_set_user_dir(argv[2]);
    purple_debug_set_enabled(g_getenv("MERVOK_PURPLE_DEBUG") != NULL);
    purple_eventloop_set_ui_ops(&eventloop_ops);
    purple_request_set_ui_ops(&request_ops);
    purple_plugins_add_search_path(argv[1]);
    if (!purple_core_init(UI_ID)) {
        fprintf(stderr, "libpurple did not start\n");
        return 1;
    }
    purple_set_blist(purple_blist_new());
    if (!purple_find_prpl("prpl-icq")) {
        printf("ERROR no ICQ protocol in %s\n", argv[1]);
        fflush(stdout);
        return 3;
    }
    purple_signal_connect(purple_connections_get_handle(), "signed-on", &handle, PURPLE_CALLBACK(signed_on), NULL);
    purple_signal_connect(purple_connections_get_handle(), "connection-error", &handle,
                          PURPLE_CALLBACK(connection_error), NULL);
    purple_signal_connect(purple_conversations_get_handle(), "received-im-msg", &handle, PURPLE_CALLBACK(received_im),
                          NULL);
    purple_signal_connect(purple_blist_get_handle(), "buddy-status-changed", &handle,
                          PURPLE_CALLBACK(buddy_status_changed), NULL);
    purple_signal_connect(purple_blist_get_handle(), "buddy-signed-on", &handle, PURPLE_CALLBACK(buddy_signed_on),
                          NULL);

    account = purple_account_new(argv[3], "prpl-icq");
    purple_account_set_password(account, argv[4]);
    purple_account_set_string(account, "server", argv[5]);
    purple_account_set_int(account, "port", atoi(argv[6]));
    purple_account_set_string(account, "encryption", "no_encryption");
    purple_account_set_string(account, "login_type", "md5_login");
    purple_account_set_string(account, "encoding", "ISO-8859-1");
    purple_accounts_add(account);
    purple_account_set_enabled(account, UI_ID, TRUE);
    purple_savedstatus_activate(purple_savedstatus_new(NULL, PURPLE_STATUS_AVAILABLE));

    GIOChannel *in = g_io_channel_unix_new(0);
    g_io_add_watch(in, G_IO_IN | G_IO_HUP | G_IO_ERR, stdin_ready, NULL);
    g_main_loop_run(loop);
    return 0;
}
