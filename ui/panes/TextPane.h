#pragma once

#include "Filling.h"
#include "ItemPane.h"

class QPlainTextEdit;

// The pane of a Text item: the multi-line box `txtTextItem`. Its text is stored
// only once the user has changed it, so showing a text never rewrites it; the
// box shows every byte (see ItemTextToBox) and gives every byte back.
class TextPane : public ItemPane {
    Q_OBJECT
  public:
    TextPane(ItemEditor& editor, QWidget* parent);

    QString ShowItem(int32_t index) override;
    bool StoreItem(int32_t index) override;
    bool Differs(int32_t index) const override;
    void ApplyItemFont(const QFont& font, int16_t fontIndex) override;
    void LayoutPane(const PaneLayout& layout) override;

  signals:
    // The length the text has in the item (a line break counts two), as typed.
    void textLengthChanged(int32_t length);

  public slots:
    void txtTextItem_Change();

  private:
    QPlainTextEdit* txtTextItem;
    Filling filling;
    bool userEdited = false;
};
