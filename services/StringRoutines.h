#pragma once

#include <string>
#include <string_view>

// Text routines shared by every layer. Strings hold single-byte Windows-1252
// characters exactly as the files store them.

// Trims spaces from both ends of text (storing the result back), then returns the
// part before the first NUL, trimmed again.
std::string TrimNulString(std::string& text);

// Removes leading and trailing spaces.
std::string TrimSpaces(std::string_view text);
// The same without copying: a view into text.
std::string_view TrimSpacesView(std::string_view text);
// The text without the spaces at its end (those a stored name or text drops).
std::string TrimTrailingSpaces(std::string_view text);

// Upper-cases ASCII letters; other bytes are kept.
std::string ToUpperAscii(std::string_view text);

// Compares two texts without regard to the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The part of a path after its last separator (backslash or slash). The last
// character is never taken as the separator, so "C:\dir\" gives "dir\".
std::string GetFileNamePart(const std::string& path);

// The number with which a text begins: leading blanks skipped, optional sign,
// digits, decimal point, exponent. 0 when the text does not begin with a number.
double LeadingNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even one. Values beyond the
// range of long long (infinities included) give its nearest end, not-a-number 0.
long long RoundHalfEven(double value);

// The text with every control character (bytes below 32, and 127) written as
// \xNN. Names and paths read from files pass through it before they enter a
// message, so a name cannot split a message, forge entries of the error log or
// send control sequences to a terminal.
std::string EscapeControlCharacters(std::string_view text);

// The character a byte of Windows-1252 text stands for. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, so every byte has a character and back.
char16_t Windows1252ToUnicode(unsigned char byte);

// Windows-1252 text as UTF-8.
std::string Windows1252ToUtf8(std::string_view text);
