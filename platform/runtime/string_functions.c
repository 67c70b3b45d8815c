/* The memory and string functions that the code and the compiler call.
 * Built with -fno-builtin and without loop-to-call rewriting (CMakeLists),
 * so that none of these loops becomes a call to itself. */
#include <stddef.h>

/* Plain byte-by-byte loops that allocate nothing and share no state, so the caller must supply
   buffers large enough for the result. The comparisons work on unsigned bytes and give exactly -1,
   0 or 1. Some functions build on others: strcmp and strstr rest on strncmp, and strpbrk on
   strchr. The copy here runs upwards, so blocks that may overlap belong to memmove. */
void* memcpy(void* target, const void* source, size_t count) {
  unsigned char* to = target;
  const unsigned char* from = source;
  while (count-- != 0) *to++ = *from++;
  return target;
}

void* memmove(void* target, const void* source, size_t count) {
  unsigned char* to = target;
  const unsigned char* from = source;
  if (to < from) {
    while (count-- != 0) *to++ = *from++;
  } else {
    /* A target above the source is filled from the last byte down, or an overlap would overwrite
       source bytes not yet read. */
    while (count != 0) {
      --count;
      to[count] = from[count];
    }
  }
  return target;
}

void* memset(void* target, int value, size_t count) {
  unsigned char* to = target;
  while (count-- != 0) *to++ = (unsigned char)value;
  return target;
}

int memcmp(const void* left, const void* right, size_t count) {
  const unsigned char* a = left;
  const unsigned char* b = right;
  for (; count != 0; --count, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* block, int value, size_t count) {
  const unsigned char* at = block;
  for (; count != 0; --count, ++at) {
    if (*at == (unsigned char)value) return (void*)at;
  }
  return NULL;
}

size_t strlen(const char* text) {
  const char* end = text;
  while (*end != '\0') ++end;
  return (size_t)(end - text);
}

char* strcpy(char* target, const char* source) {
  char* to = target;
  while ((*to++ = *source++) != '\0') {
  }
  return target;
}

/* A source of count or more characters leaves the target without a terminating zero; a shorter one
   has the rest filled with zeros. */
char* strncpy(char* target, const char* source, size_t count) {
  size_t i = 0;
  for (; i < count && source[i] != '\0'; ++i) target[i] = source[i];
  for (; i < count; ++i) target[i] = '\0';
  return target;
}

int strncmp(const char* left, const char* right, size_t count) {
  for (; count != 0; --count, ++left, ++right) {
    const unsigned char a = (unsigned char)*left;
    const unsigned char b = (unsigned char)*right;
    if (a != b) return a < b ? -1 : 1;
    /* Both strings end here; going on would read past their terminators. */
    if (a == '\0') return 0;
  }
  return 0;
}

/* The largest size_t serves as no limit, since the terminator stops the loop first. */
int strcmp(const char* left, const char* right) { return strncmp(left, right, (size_t)-1); }

char* strchr(const char* text, int value) {
  for (;; ++text) {
    /* Tested before the end check, so that a search for 0 finds the terminator itself. */
    if (*text == (char)value) return (char*)text;
    if (*text == '\0') return NULL;
  }
}

char* strrchr(const char* text, int value) {
  const char* found = NULL;
  for (;; ++text) {
    if (*text == (char)value) found = text;
    if (*text == '\0') return (char*)found;
  }
}

char* strpbrk(const char* text, const char* set) {
  for (; *text != '\0'; ++text) {
    if (strchr(set, *text) != NULL) return (char*)text;
  }
  return NULL;
}

char* strstr(const char* text, const char* part) {
  const size_t length = strlen(part);
  /* The length test lets an empty part match at once, even in an empty text. */
  for (; *text != '\0' || length == 0; ++text) {
    if (strncmp(text, part, length) == 0) return (char*)text;
  }
  return NULL;
}

/* Changes ASCII letters only; there is no locale. */
int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

int tolower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
