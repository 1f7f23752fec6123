#pragma once

#include <QString>
#include <string>

// The files hold single bytes of Windows-1252; the windows show QStrings. These
// two routines, driven by one table, are the only crossing between them. A
// character Windows-1252 cannot hold becomes '?'. The five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, so every byte comes back unchanged.
QString FromAnsi(const std::string& bytes);
std::string ToAnsi(const QString& text);

// File names are the system's own strings (UTF-8 here), not Windows-1252 text.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);
