#include "TextPane.h"

#include <QTextDocument>
#include <QTextOption>

#include "CommandGuard.h"
#include "StringRoutines.h"
#include "TextBoxes.h"
#include "TextCodec.h"
#include "Twips.h"

namespace {
// Lines are broken at word boundaries, except in a text with a run of characters
// too long to hold one: finding a boundary in such a run takes time that grows
// with the square of its length (300,000 characters took seconds to show), so
// those texts break where a line reaches the edge.
QTextOption::WrapMode WrapModeFor(const std::string& text) {
    constexpr size_t kLongestWord = 2000;
    size_t run = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '-') {
            run = 0;
        } else if (++run > kLongestWord) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}
}  // namespace

TextPane::TextPane(ItemEditor& editor, QWidget* parent) : ItemPane(editor, parent) {
    setObjectName("picTextItem");
    txtTextItem = new PlainTextBox(this);
    txtTextItem->setAccessibleName("Item text");
    txtTextItem->setObjectName("txtTextItem");
    txtTextItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GuardedInputConnect(txtTextItem, &QPlainTextEdit::textChanged, this,
                        &TextPane::txtTextItem_Change);
}

QString TextPane::ShowItem(int32_t index) {
    const std::string& text = Editor().Item(index).GetText();
    {
        Filling::Scope fill(filling);
        txtTextItem->setWordWrapMode(WrapModeFor(text));
        txtTextItem->setPlainText(ItemTextToBox(text));
    }
    userEdited = false;
    return "Text Item";
}

bool TextPane::Differs(int32_t index) const {
    return userEdited && TrimTrailingSpaces(ItemTextFromBox(RawBoxText(txtTextItem))) !=
                             TrimTrailingSpaces(Editor().Item(index).GetText());
}

bool TextPane::StoreItem(int32_t index) {
    // A text the user has not touched is left alone: showing it is not an edit.
    if (!userEdited) return false;
    QStringList found;
    std::string text = TrimTrailingSpaces(ItemTextFromBox(RawBoxText(txtTextItem), &found));
    bool changed = false;
    Editor().ChangeItem(index, [&](clsVellixItem& item) {
        if (text == TrimTrailingSpaces(item.GetText())) return false;
        item.SetText(text);
        return changed = true;
    });
    userEdited = false;
    ReportUnstorable(found, index);
    return changed;
}

void TextPane::txtTextItem_Change() {
    if (filling) return;
    userEdited = true;
    emit edited();
    // A line break is two characters (CR LF) in the item; the document counts one
    // separator after the last line too.
    const QTextDocument* document = txtTextItem->document();
    emit textLengthChanged(
        static_cast<int32_t>(document->characterCount() - 1 + document->blockCount() - 1));
}

void TextPane::ApplyItemFont(const QFont& font, int16_t) {
    txtTextItem->setFont(font);
}

void TextPane::LayoutPane(const PaneLayout& layout) {
    const int width = layout.realisticSize ? 2550 : layout.Width();
    const int height = layout.realisticSize ? 1860 : layout.formHeight - 2345;
    Place(txtTextItem, 0, 0, width, height);
    Place(this, layout.left, layout.top, width, height);
}
