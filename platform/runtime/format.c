/* The one formatter of the shipped files, bounded like vsnprintf: %d %i %u
 * %x %X %c %s %p %%, the flags '-' and '0', a width, a precision for %s
 * (also as '*'), and the sizes l, ll, z and h. It writes at most size - 1
 * characters and a terminating zero, and returns the length the whole text
 * would have had, as C99 asks. An unknown conversion is copied as it
 * stands. */
#include <stdarg.h>
#include <stddef.h>

typedef struct {
  char* buffer;
  size_t size;
  size_t length;
} Output;

static void Put(Output* out, char c) {
  if (out->length + 1 < out->size) out->buffer[out->length] = c;
  ++out->length;
}

static void PutPadded(Output* out, const char* text, size_t length, int width, int leftAlign, char pad) {
  size_t i;
  int fill = width > (int)length ? width - (int)length : 0;
  if (!leftAlign) {
    /* A zero pad goes after the sign. */
    if (pad == '0' && length > 0 && text[0] == '-') {
      Put(out, '-');
      ++text;
      --length;
    }
    for (; fill > 0; --fill) Put(out, pad);
  }
  for (i = 0; i < length; ++i) Put(out, text[i]);
  for (; fill > 0; --fill) Put(out, ' ');
}

/* Digits of value in base, into the end of digits[24]; returns the start. */
static char* Digits(unsigned long long value, unsigned base, int upper, char* end) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    /* Base 10 or 16, value below 2^64: split so that only 32-bit division
     * runs when the value fits in 32 bits. */
    unsigned digit;
    if (value <= 0xFFFFFFFFu) {
      unsigned small = (unsigned)value;
      digit = small % base;
      value = small / base;
    } else {
      digit = (unsigned)(value % base);
      value /= base;
    }
    *--end = set[digit];
  } while (value != 0);
  return end;
}

int vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
  Output out = {buffer, size, 0};
  const char* at = format;
  while (*at != '\0') {
    const char* start = at;
    int leftAlign = 0, width = 0, precision = -1, longs = 0;
    char pad = ' ';
    char digits[24];
    char* end = digits + sizeof digits;
    if (*at != '%') {
      Put(&out, *at++);
      continue;
    }
    ++at;
    for (;; ++at) {
      if (*at == '-') {
        leftAlign = 1;
      } else if (*at == '0') {
        pad = '0';
      } else {
        break;
      }
    }
    if (*at == '*') {
      width = va_arg(args, int);
      if (width < 0) {
        leftAlign = 1;
        width = -width;
      }
      ++at;
    }
    while (*at >= '0' && *at <= '9') width = width * 10 + (*at++ - '0');
    if (*at == '.') {
      ++at;
      precision = 0;
      if (*at == '*') {
        precision = va_arg(args, int);
        ++at;
      }
      while (*at >= '0' && *at <= '9') precision = precision * 10 + (*at++ - '0');
    }
    while (*at == 'l' || *at == 'h' || *at == 'z') {
      if (*at == 'l') ++longs;
      ++at;
    }
    if (leftAlign) pad = ' ';
    switch (*at) {
      case 'd':
      case 'i': {
        long long value = longs >= 2 ? va_arg(args, long long) : (long long)va_arg(args, int);
        unsigned long long magnitude = value < 0 ? 0 - (unsigned long long)value : (unsigned long long)value;
        char* first = Digits(magnitude, 10, 0, end);
        if (value < 0) *--first = '-';
        PutPadded(&out, first, (size_t)(end - first), width, leftAlign, pad);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long value =
            longs >= 2 ? va_arg(args, unsigned long long) : (unsigned long long)va_arg(args, unsigned);
        char* first = Digits(value, *at == 'u' ? 10 : 16, *at == 'X', end);
        PutPadded(&out, first, (size_t)(end - first), width, leftAlign, pad);
        break;
      }
      case 'p': {
        char* first = Digits((unsigned long long)(size_t)va_arg(args, void*), 16, 1, end);
        PutPadded(&out, first, (size_t)(end - first), 8, 0, '0');
        break;
      }
      case 'c': {
        char c = (char)va_arg(args, int);
        PutPadded(&out, &c, 1, width, leftAlign, ' ');
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        size_t length = 0;
        if (text == NULL) text = "(null)";
        while (text[length] != '\0' && (precision < 0 || length < (size_t)precision)) ++length;
        PutPadded(&out, text, length, width, leftAlign, ' ');
        break;
      }
      case '%':
        Put(&out, '%');
        break;
      default:
        /* Not a conversion of this formatter: the text as it stands. */
        while (start < at) Put(&out, *start++);
        if (*at == '\0') continue;
        Put(&out, *at);
        break;
    }
    ++at;
  }
  if (size != 0) buffer[out.length < size ? out.length : size - 1] = '\0';
  return (int)out.length;
}

int snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  int length;
  va_start(args, format);
  length = vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}

/* The names that mingw-w64's headers give these functions. */
int __mingw_vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
  return vsnprintf(buffer, size, format, args);
}

int __mingw_snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  int length;
  va_start(args, format);
  length = vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}
