#pragma once

#include <functional>

class QWidget;

enum class ClipboardCommand { Cut, Copy, Paste, Delete, SelectAll };

// Takes a command for a control that handles the clipboard in a way of its own
// (whole pictures); true when it did, false to leave the command to the box.
using PictureClipboard = std::function<bool(QWidget* focused, ClipboardCommand command)>;

// Runs a clipboard command on the control with the keyboard focus. The table
// pane's grid ("grdTable") has a clipboard of its own, which works on blocks of
// cells; every other control works on its selected text, read-only boxes only
// being read. A control without either (a button, a list) makes the command do
// nothing.
void RunClipboardCommand(ClipboardCommand command, const PictureClipboard& pictures = {});
