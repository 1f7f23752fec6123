#pragma once

#include <QString>

class QLabel;
class QWidget;

// How the windows present themselves to assistive tools (screen readers).
//
// EnsureAccessibility installs, once, the interfaces the toolkit's own lack:
// the grids and lists (AccessibleItemView), containers that leave out what they
// hide (a pane put away is no part of what a screen reader reads), groups of
// choices, and choices drawn as labels that report whether they are chosen.
// Every window calls it before it builds its controls, as an interface is made
// once per control, when first asked for.
void EnsureAccessibility();

// A container read as a group of choices, named `name` or, without one, by the
// caption `heading` (which becomes its label).
void MakeAccessibleGroup(QWidget* container, const QString& name, QLabel* heading = nullptr);

// A control drawn as a label that is chosen with a click, Space or Enter: read as
// one of a group of checkable choices. Pressing it from a screen reader acts as
// Space does.
void MakeAccessibleChoice(QWidget* choice);
// Marks the choice chosen or not; a change is told to assistive tools.
void SetAccessibleChoiceChecked(QWidget* choice, bool checked);
