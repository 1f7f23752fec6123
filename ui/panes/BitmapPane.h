#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ItemPane.h"

class QImage;
class QLabel;
class QPushButton;
class QScrollBar;
struct LoadedPicture;

// The pane of a Bitmap item (picImageViewer): the picture at one pixel per
// bitmap pixel in a clipping area with scroll bars, its size in pixels, "Load..."
// to replace the bitmap with a picture file (also by dropping one on the pane, or
// pasting a picture) and "Save Picture..." to write it out as a Windows bitmap
// or a PNG file. A one-bit Windows bitmap is taken as it is; any other picture
// is made one-bit in the picture dialog. The picture cannot be edited in place:
// a load writes into the item at once, as one step.
class BitmapPane : public ItemPane {
    Q_OBJECT
  public:
    explicit BitmapPane(ItemEditor& editor, QWidget* parent = nullptr);

    QString ShowItem(int32_t index) override { return ShowBitmapItem(index); }
    // The picture has no text to set a font on.
    void ApplyItemFont(const QFont& /*font*/, int16_t /*fontIndex*/) override {}
    void LayoutPane(const PaneLayout& layout) override;

    // Shows item index's bitmap and lays the pane out for it; "Bitmap Item".
    QString ShowBitmapItem(int32_t index);
    // Sizes the clipping area and the scroll bars for that bitmap and writes the
    // size labels.
    void LayoutBitmapPane(const std::vector<uint8_t>& bitmapData);

    // Replaces the shown item's bitmap with a picture file; an empty path asks
    // for the file. A refused file, or the picture dialog cancelled, leaves the
    // item as it was; a refusal is said in one message, with why.
    void LoadBitmapFile(const std::string& filePath);
    // The same with the picture (or picture file) on the clipboard.
    void PastePicture();
    // Puts the shown item's picture on the clipboard.
    void CopyPicture();

    // The data whose picture the pane shows.
    const std::vector<uint8_t>& LastShownBitmap() const { return lastShownBitmap; }

  public slots:
    void cmdBrowseBitmap_Click();
    void cmdSaveBitmap_Click();
    // The bars track their thumbs, so a change is also raised while one is
    // dragged: these serve the Change and the Scroll events alike.
    void sclBitmapItem_Change(int value);
    void hsclBitmapItem_Change(int value);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Opens the picture dialog on a loaded picture and stores what it gives;
    // origin names the picture in messages.
    void LoadPicture(const LoadedPicture& loaded, const std::string& origin);
    // The item's picture, black and white; null when it holds none.
    QImage ItemPicture(int32_t index) const;
    void ShowPicture(const std::vector<uint8_t>& bitmapData);
    void PlacePicture();
    // The item the pane shows; throws VellixError when none is.
    int32_t ShownItem() const;
    std::string DescribeItem(int32_t index) const;

    QLabel* lblBMPHeight = nullptr;
    QLabel* lblBMPWidth = nullptr;
    QPushButton* cmdBrowseBitmap = nullptr;
    QPushButton* cmdSaveBitmap = nullptr;
    QWidget* picImageClipper = nullptr;
    QLabel* imgBitmapItem = nullptr;
    QScrollBar* sclBitmapItem = nullptr;
    QScrollBar* hsclBitmapItem = nullptr;

    PaneLayout paneLayout;
    int32_t shownIndex = -1;
    // Size of the bitmap last laid out, in pixels.
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    std::vector<uint8_t> lastShownBitmap;
};
