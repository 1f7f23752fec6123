#include "DialogParts.h"

#include <QDialog>
#include <QListWidget>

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
