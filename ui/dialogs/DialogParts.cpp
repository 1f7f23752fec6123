#include "DialogParts.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Accessibility.h"
#include "TextCodec.h"

void PrepareDialog(QDialog* dialog, const char* name, const QString& caption, QWidget* parent) {
    EnsureAccessibility();
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (parent) dialog->setWindowIcon(parent->window()->windowIcon());
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QListWidget* EntryList(QWidget* parent, const char* name,
                       const std::vector<ListBoxEntry>& entries) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of the same font: a list of thousands of orphans
    // is not measured entry by entry.
    list->setUniformItemSizes(true);
    for (const ListBoxEntry& entry : entries) {
        auto* row = new QListWidgetItem(FromAnsi(entry.text), list);
        row->setData(Qt::UserRole, entry.itemData);
    }
    if (list->count() > 0) list->setCurrentRow(0);
    return list;
}
