#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// The files hold single bytes of Windows-1252; the windows show QStrings. These
// routines, driven by one table, are the only crossing between them. The five
// bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the control characters of the same number, so every byte comes back unchanged.
QString FromAnsi(const std::string& bytes);
// A character Windows-1252 cannot hold becomes '?'; when unstorable is given, it
// receives each such character once, in order of appearance.
std::string ToAnsi(const QString& text, QStringList* unstorable = nullptr);

// The text of a Text item as a multi-line box shows it, and back. CR LF is a
// line break; a CR or LF on its own is shown as the symbol of that control
// character (which Windows-1252 cannot hold, so nothing typed is mistaken for
// it). A box's raw text (QTextDocument::toRawText, which keeps no-break spaces)
// therefore gives every byte of the item back.
QString ItemTextToBox(const std::string& itemText);
std::string ItemTextFromBox(const QString& rawBoxText, QStringList* unstorable = nullptr);

// "U+2713, U+03A9": characters named so that a Windows-1252 message can show them.
std::string DescribeCharacters(const QStringList& characters);

// Tells the user which characters could not be stored in `where` ("the name
// \"Box\"") and were stored as '?'; nothing when there are none. Every window,
// pane and dialog says it this way.
void ReportUnstorable(const QStringList& characters, const std::string& where);
// The same for item `index`, named by its (trimmed) name.
void ReportUnstorable(const QStringList& characters, int32_t index, const std::string& name);

// File names are the system's own strings (UTF-8 here), not Windows-1252 text.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);
