/* The allocator that the bot and every plug-in share, so that a string made on one side of the
 * boundary can be released on the other. Each string carries a small header before its bytes:
 * its length and a mark that tells our strings from anything else. */

#include "mervokplugin.h"

#include <stdlib.h>
#include <string.h>

#define STRING_MARK 0x4D525653u /* "MRVS" */
#define TEXT16_MARK 0x4D525657u /* "MRVW" */
#define RELEASED_MARK 0u

typedef struct Header
{
    size_t length;
    uint32_t mark;
    /* Keeps the text behind the header aligned for 16-bit units on every platform. */
    uint32_t reserved;
} Header;

static Header *headerOf(const void *text)
{
    return (Header *)((char *)text - sizeof(Header));
}

static void *newBlock(const void *text, size_t length, size_t unit, uint32_t mark)
{
    if (length == 0 || text == NULL)
        return NULL;
    if (length > (((size_t)-1) - sizeof(Header)) / unit - 1)
        return NULL;
    Header *header = (Header *)malloc(sizeof(Header) + (length + 1) * unit);
    if (header == NULL)
        return NULL;
    header->length = length;
    header->mark = mark;
    header->reserved = 0;
    char *bytes = (char *)(header + 1);
    memcpy(bytes, text, length * unit);
    memset(bytes + length * unit, 0, unit);
    return bytes;
}

/* A block without our mark was not made here and is left alone rather than handed to free(),
 * which would corrupt the heap. The mark is cleared before release. */
static void freeBlock(void *text, uint32_t mark)
{
    if (text == NULL)
        return;
    Header *header = headerOf(text);
    if (header->mark != mark)
        return;
    header->mark = RELEASED_MARK;
    free(header);
}

static size_t blockLength(const void *text, uint32_t mark)
{
    if (text == NULL)
        return 0;
    const Header *header = headerOf(text);
    return header->mark == mark ? header->length : 0;
}

char *mervok_string_new(const char *text, size_t length)
{
    return (char *)newBlock(text, length, 1, STRING_MARK);
}

size_t mervok_string_length(const char *string)
{
    return blockLength(string, STRING_MARK);
}

void mervok_string_free(char *string)
{
    freeBlock(string, STRING_MARK);
}

int mervok_string_assign(char **slot, const char *text, size_t length)
{
    if (slot == NULL)
        return 0;
    char *fresh = mervok_string_new(text, length);
    mervok_string_free(*slot);
    *slot = fresh;
    return fresh != NULL || length == 0;
}

uint16_t *mervok_text16_new(const uint16_t *text, size_t length)
{
    return (uint16_t *)newBlock(text, length, sizeof(uint16_t), TEXT16_MARK);
}

size_t mervok_text16_length(const uint16_t *text)
{
    return blockLength(text, TEXT16_MARK);
}

void mervok_text16_free(uint16_t *text)
{
    freeBlock(text, TEXT16_MARK);
}
